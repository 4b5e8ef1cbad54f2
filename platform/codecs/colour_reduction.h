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
// lowest index on a tie. Fast over whole pictures: each cell of the colour cube (6 bits per
// channel) learns once which few entries can be nearest to any colour in it, most cells have only
// one, and a cell learns from the short list of the larger cell around it.
class NearestColour {
public:
  // At most 256 entries; an empty palette maps everything to 0.
  explicit NearestColour(std::vector<PaletteColour> palette);

  std::uint8_t operator()(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

private:
  // Candidate lists of the cells of one size: where each starts in `entries`, and how many it
  // holds (0 until learnt).
  struct Cells {
    explicit Cells(int bits);
    int bits;
    std::vector<std::uint32_t> first;
    std::vector<std::uint16_t> count;
    std::vector<std::uint8_t> entries;
  };
  void learn(Cells& cells, std::size_t cell, const std::uint8_t* from, std::size_t count);
  const std::uint8_t* coarseCandidates(std::size_t cell, std::size_t& count);

  std::vector<PaletteColour> palette_;
  std::array<std::int16_t, 256> red_{}, green_{}, blue_{};
  std::vector<std::uint8_t> distinct_; // each colour once, at its lowest index: a tie goes there
  Cells coarse_;
  Cells fine_;
};

// The picture as an 8-bit indexed bitmap over `palette`, each pixel the nearest palette colour
// (no dithering).
Bitmap mapToPalette(const Bitmap& bitmap, const std::vector<PaletteColour>& palette);

// mapToPalette over optimisedPalette: the colour reduction for formats limited to 256 colours.
Bitmap reduceTo256Colours(const Bitmap& bitmap);

} // namespace lantavue
