#include "platform/codecs/picture_file.h"

#include "platform/codecs/bmp_reader.h"
#include "platform/codecs/gif_reader.h"
#include "platform/codecs/jpeg_reader.h"
#include "platform/codecs/png_reader.h"
#include "platform/error.h"

#include <cstdio>
#include <memory>

namespace lantavue {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::vector<std::uint8_t> readWholeFile(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file)
    throw LantavueError("Cannot open the file");
  constexpr std::size_t kChunk = 1 << 16;
  std::vector<std::uint8_t> bytes;
  for (;;) {
    const std::size_t used = bytes.size();
    bytes.resize(used + kChunk);
    const std::size_t got = std::fread(bytes.data() + used, 1, kChunk, file.get());
    bytes.resize(used + got);
    if (got < kChunk)
      break;
  }
  if (std::ferror(file.get()))
    throw LantavueError("Cannot read the file");
  return bytes;
}

} // namespace

PictureKind pictureKindOf(std::string_view path) {
  // Only the last path component counts, so a dot in a folder name is no extension. Without a
  // slash, npos + 1 wraps to 0 and the whole path is the name.
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos)
    return PictureKind::None;
  std::string extension(name.substr(dot));
  // Folds ASCII letters only, whatever the locale, so ".JPG" matches. The match is exact after
  // that: ".jpeg" gives None.
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  if (extension == ".bmp")
    return PictureKind::Bmp;
  if (extension == ".jpg")
    return PictureKind::Jpeg;
  if (extension == ".gif")
    return PictureKind::Gif;
  if (extension == ".png")
    return PictureKind::Png;
  return PictureKind::None;
}

Bitmap decodePicture(std::span<const std::uint8_t> bytes, PictureKind kind) {
  switch (kind) {
  case PictureKind::Bmp:
    return decodeBmp(bytes);
  case PictureKind::Jpeg:
    return decodeJpeg(bytes);
  case PictureKind::Gif:
    return decodeGif(bytes);
  case PictureKind::Png:
    return decodePng(bytes);
  case PictureKind::None:
    break;
  }
  throw LantavueError("Unsupported file type");
}

Bitmap readPictureFile(const std::string& path, PictureKind kind) {
  // An unsupported kind is refused before a possibly large file is read for nothing.
  if (kind == PictureKind::None)
    throw LantavueError("Unsupported file type");
  return decodePicture(readWholeFile(path), kind);
}

std::vector<PaletteColour> greyPalette() {
  std::vector<PaletteColour> palette(256);
  // Entry i is the grey of level i, so a grey sample can serve directly as a palette index.
  for (unsigned i = 0; i < 256; ++i)
    palette[i] = paletteColour(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                               static_cast<std::uint8_t>(i));
  return palette;
}

} // namespace lantavue
