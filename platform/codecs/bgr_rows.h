#pragma once

#include "platform/bitmap.h"

#include <cstdint>

namespace lantavue {

// Writes row y of the picture as 8-bit B, G, R triples, width x 3 bytes at `out`: palettes
// resolved (an index past the palette's end is black) and 5- and 6-bit channels widened as
// Bitmap::pixelColour widens them. For the writers of formats that hold only 24-bit colour.
void toBgrRow(const Bitmap& bitmap, std::int32_t y, std::uint8_t* out);

} // namespace lantavue
