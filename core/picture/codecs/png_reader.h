#pragma once

#include "core/picture/bitmap.h"
#include "core/picture/codecs/byte_source.h"

#include <cstdint>
#include <span>

namespace lantavue {

// Decodes a PNG file. Palette pictures keep their indices (depth 1 as Indexed1,
// 2 and 4 as Indexed4, 8 as Indexed8), grey ones become Indexed8 with a grey palette and colour
// ones Bgr24; 16-bit samples are cut to 8 bits and transparency is ignored. Throws
// LantavueError unless the data holds a whole, readable PNG picture.
Bitmap decodePng(ByteSource& source, PixelMemorySource* memory = nullptr);
Bitmap decodePng(std::span<const std::uint8_t> bytes, PixelMemorySource* memory = nullptr);

} // namespace lantavue
