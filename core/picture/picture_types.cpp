#include "core/picture/picture_types.h"

#include "core/base/ascii_case.h"
#include "core/picture/codecs/bmp_reader.h"
#include "core/picture/codecs/bmp_writer.h"
#include "core/picture/codecs/gif_reader.h"
#include "core/picture/codecs/gif_writer.h"
#include "core/picture/codecs/jpeg_reader.h"
#include "core/picture/codecs/jpeg_writer.h"
#include "core/picture/codecs/png_reader.h"
#include "core/picture/codecs/png_writer.h"

#include <algorithm>

namespace lantavue {

namespace {

// Each reader in the table's one shape; the GIF reader takes no memory of ours, its canvas
// being made by giflib's frames.
Bitmap decodeBmpFrom(ByteSource& source, PixelMemorySource* memory) {
  return decodeBmp(source, memory);
}
Bitmap decodeJpegFrom(ByteSource& source, PixelMemorySource* memory) {
  return decodeJpeg(source, memory);
}
Bitmap decodeGifFrom(ByteSource& source, PixelMemorySource*) {
  return decodeGif(source);
}
Bitmap decodePngFrom(ByteSource& source, PixelMemorySource* memory) {
  return decodePng(source, memory);
}

} // namespace

const std::array<PictureType, 4> kPictureTypes = {{
    {PictureKind::Jpeg, ".jpg", "image/jpeg", decodeJpegFrom, encodeJpeg, "JPG Files (*.jpg)", 2},
    {PictureKind::Bmp, ".bmp", "image/bmp", decodeBmpFrom, encodeBmp, "BMP Files (*.bmp)", 4},
    {PictureKind::Gif, ".gif", "image/gif", decodeGifFrom, encodeGif, "GIF Files (*.gif)", 1},
    {PictureKind::Png, ".png", "image/png", decodePngFrom, encodePng, "PNG Files (*.png)", 3},
}};

const PictureType* pictureTypeOf(std::string_view path) {
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos)
    return nullptr;
  const std::string_view extension = name.substr(dot);
  for (const PictureType& type : kPictureTypes) {
    if (equalIgnoringAsciiCase(extension, type.extension))
      return &type;
  }
  return nullptr;
}

const PictureType* pictureTypeOf(PictureKind kind) {
  for (const PictureType& type : kPictureTypes) {
    if (type.kind == kind)
      return &type;
  }
  return nullptr;
}

std::array<const PictureType*, kPictureTypes.size()> saveDialogTypes() {
  std::array<const PictureType*, kPictureTypes.size()> types{};
  for (const PictureType& type : kPictureTypes)
    types.at(static_cast<std::size_t>(type.saveIndex - 1)) = &type;
  return types;
}

} // namespace lantavue
