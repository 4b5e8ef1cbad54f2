#pragma once

#include "core/picture/bitmap.h"

#include <cstdint>
#include <vector>

namespace lantavue {

// Encodes the picture as a colour JFIF file: every pixel format is taken as 24-bit colour,
// quality 90 with the quantisation tables kept within baseline limits, sequential, and
// libjpeg's defaults otherwise (4:2:0 YCbCr, standard Huffman tables). Throws LantavueError
// for an empty picture or one libjpeg refuses (a side past 65500 pixels).
std::vector<std::uint8_t> encodeJpeg(const Bitmap& bitmap);

} // namespace lantavue
