#pragma once

#include "core/picture/bitmap.h"

#include <cstdint>

namespace lantavue {

// Writes row y of the picture as 8-bit B, G, R triples, width x 3 bytes at `out`: palettes
// resolved (an index past the palette's end is black) and 5- and 6-bit channels widened as
// Bitmap::pixelColour widens them. For the writers of formats that hold only 24-bit colour.
void toBgrRow(const Bitmap& bitmap, std::int32_t y, std::uint8_t* out);

// Row y as B, G, R triples: the bitmap's own row when it is 24-bit already, else converted into
// `scratch` (width x 3 bytes), so callers that only read rows copy nothing they need not.
const std::uint8_t* bgrRow(const Bitmap& bitmap, std::int32_t y, std::uint8_t* scratch);

} // namespace lantavue
