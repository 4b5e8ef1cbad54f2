#include "core/picture/codecs/picture_file.h"

#include "core/base/error.h"

namespace lantavue {

PictureKind pictureKindOf(std::string_view path) {
  const PictureType* type = pictureTypeOf(path);
  return type ? type->kind : PictureKind::None;
}

Bitmap decodePicture(ByteSource& source, PictureKind kind, PixelMemorySource* memory) {
  const PictureType* type = pictureTypeOf(kind);
  if (type == nullptr)
    throw LantavueError("Unsupported file type");
  return type->decode(source, memory);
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
  FileSource source = openPictureFile(path);
  return decodePicture(source, kind, memory);
}

FileSource openPictureFile(const std::string& path) {
  RegularFile file(path);
  if (file.failure() == RegularFile::Failure::CannotOpen)
    throw LantavueError("Cannot open the file");
  if (file.failure() == RegularFile::Failure::NotRegular)
    throw LantavueError("Not a regular file");
  return FileSource(std::move(file));
}

std::vector<PaletteColour> greyPalette() {
  std::vector<PaletteColour> palette(256);
  for (unsigned i = 0; i < 256; ++i)
    palette[i] = paletteColour(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                               static_cast<std::uint8_t>(i));
  return palette;
}

} // namespace lantavue
