#pragma once

#include "core/picture/bitmap.h"

#include <cstdint>
#include <vector>

namespace lantavue {

// Encodes the picture as a single-image GIF file. A 1, 4 or 8 bpp picture keeps its own palette
// (padded with black to a power of two that covers every index used); any other is reduced to
// 256 colours by reduceTo256Colours, without dithering. Throws LantavueError for an empty
// picture or a side past 65535 pixels, which a GIF file cannot hold.
std::vector<std::uint8_t> encodeGif(const Bitmap& bitmap);

} // namespace lantavue
