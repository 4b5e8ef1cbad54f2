#pragma once

#include "platform/bitmap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lantavue {

// The 20 static colours of the Windows default palette: the first ten take palette entries
// 0-9, the last ten entries 246-255.
extern const std::array<PaletteColour, 20> kStaticColours;

// The number of colours the picture's own colours get in an optimised palette.
inline constexpr std::size_t kPickedColours = 236;

// A 256-entry palette for the picture: the static colours at both ends and, between them, up to
// 236 colours that the octree quantiser picks from the picture's 24-bit colours (black fills any
// entry left over).
std::vector<PaletteColour> optimisedPalette(const Bitmap& bitmap);

// Finds the palette entry nearest to a 24-bit colour: smallest squared distance in R, G, B, the
// lowest index on a tie. Fast over whole pictures: each 5-bit cell of the colour cube learns
// once which few entries can be nearest to any colour in it, and most cells have only one.
class NearestColour {
public:
  // At most 256 entries; an empty palette maps everything to 0.
  explicit NearestColour(std::vector<PaletteColour> palette);

  std::uint8_t operator()(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

private:
  void learnCell(std::size_t cell);

  std::vector<PaletteColour> palette_;
  // Entries that repeat an earlier colour: a tie goes to the lower index, so they never win.
  std::vector<bool> repeated_;
  // Per cell: where its candidates start in candidates_, and how many (0 until learnt).
  std::vector<std::uint32_t> cellFirst_;
  std::vector<std::uint16_t> cellCount_;
  std::vector<std::uint8_t> candidates_;
};

// The picture as an 8-bit indexed bitmap over `palette`, each pixel the nearest palette colour
// (no dithering).
Bitmap mapToPalette(const Bitmap& bitmap, const std::vector<PaletteColour>& palette);

// mapToPalette over optimisedPalette: the colour reduction for formats limited to 256 colours.
Bitmap reduceTo256Colours(const Bitmap& bitmap);

} // namespace lantavue
