#include "core/picture/codecs/picture_file.h"

#include "core/base/ascii_case.h"
#include "core/picture/codecs/bmp_reader.h"
#include "core/picture/codecs/gif_reader.h"
#include "core/picture/codecs/jpeg_reader.h"
#include "core/picture/codecs/png_reader.h"
#include "core/base/error.h"

namespace lantavue {

PictureKind pictureKindOf(std::string_view path) {
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos)
    return PictureKind::None;
  const std::string extension = lowerAscii(std::string(name.substr(dot)));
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

Bitmap decodePicture(ByteSource& source, PictureKind kind, PixelMemorySource* memory) {
  switch (kind) {
  case PictureKind::Bmp:
    return decodeBmp(source, memory);
  case PictureKind::Jpeg:
    return decodeJpeg(source, memory);
  case PictureKind::Gif:
    return decodeGif(source);
  case PictureKind::Png:
    return decodePng(source, memory);
  case PictureKind::None:
    break;
  }
  throw LantavueError("Unsupported file type");
}

Bitmap decodePicture(std::span<const std::uint8_t> bytes, PictureKind kind,
                     PixelMemorySource* memory) {
  MemorySource source(bytes);
  return decodePicture(source, kind, memory);
}

Bitmap readPictureFile(const std::string& path, PictureKind kind, PixelMemorySource* memory) {
  // An unsupported kind is refused before the file is even opened.
  if (kind == PictureKind::None)
    throw LantavueError("Unsupported file type");
  RegularFile file(path);
  if (file.failure() == RegularFile::Failure::CannotOpen)
    throw LantavueError("Cannot open the file");
  if (file.failure() == RegularFile::Failure::NotRegular)
    throw LantavueError("Not a regular file");
  FileSource source(std::move(file));
  return decodePicture(source, kind, memory);
}

std::vector<PaletteColour> greyPalette() {
  std::vector<PaletteColour> palette(256);
  for (unsigned i = 0; i < 256; ++i)
    palette[i] = paletteColour(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                               static_cast<std::uint8_t>(i));
  return palette;
}

} // namespace lantavue
