#pragma once

#include "core/picture/bitmap.h"

#include <cstdint>
#include <vector>

namespace lantavue {

// Encodes the picture as a BMP file in its own pixel format: 1, 4 and 8 bits with the palette,
// 16 bits as 5-5-5 (plain) or 5-6-5 (with BI_BITFIELDS masks), 24 and 32 bits; rows bottom-up,
// padding zeroed. Throws LantavueError for an empty picture, which a BMP file cannot hold.
std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap);

} // namespace lantavue
