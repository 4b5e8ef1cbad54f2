#pragma once

#include "core/picture/bitmap.h"

#include <cstdint>
#include <vector>

namespace lantavue {

// Encodes the picture as a PNG file: 1, 4 and 8 bits as a palette PNG of the same depth (the
// palette padded with black to the depth's full size, so every index resolves), every other
// format as 8-bit RGB. zlib level 7, the Sub filter on every row, no interlacing, IDAT chunks
// of at most 65535 bytes, no transparency. Throws LantavueError for an empty picture.
std::vector<std::uint8_t> encodePng(const Bitmap& bitmap);

// The settings above, for the benchmark's plain libpng reference to share.
inline constexpr int kPngCompressionLevel = 7;
inline constexpr std::size_t kPngIdatLimit = 65535;

} // namespace lantavue
