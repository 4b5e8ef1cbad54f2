#pragma once

#include "core/picture/bitmap.h"
#include "core/picture/codecs/byte_source.h"

#include <cstdint>
#include <span>

namespace lantavue {

// Decodes a BMP file, keeping its own pixel format where a Bitmap has one
// (indexed with its palette, 5-5-5, 5-6-5, 24 and 32 bits); other colour masks
// are converted to 24 bits. Throws LantavueError for anything it cannot read.
Bitmap decodeBmp(ByteSource& source, PixelMemorySource* memory = nullptr);
Bitmap decodeBmp(std::span<const std::uint8_t> bytes, PixelMemorySource* memory = nullptr);

} // namespace lantavue
