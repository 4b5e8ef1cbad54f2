#pragma once

#include "core/picture/bitmap.h"
#include "core/picture/codecs/byte_source.h"

#include <cstdint>
#include <span>

namespace lantavue {

// Decodes a JPEG file. Colour pictures come out as Bgr24, grey ones as Indexed8
// with a grey palette, CMYK and YCCK ones converted to Bgr24. Throws LantavueError unless the
// data holds a whole, readable JPEG picture.
Bitmap decodeJpeg(ByteSource& source, PixelMemorySource* memory = nullptr);
Bitmap decodeJpeg(std::span<const std::uint8_t> bytes, PixelMemorySource* memory = nullptr);

} // namespace lantavue
