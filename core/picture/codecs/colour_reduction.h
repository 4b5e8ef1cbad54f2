#pragma once

#include "core/picture/bitmap.h"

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
// channel, 64 colours) is answered once, when a colour first falls in it, for all its colours;
// later colours of the cell cost one lookup. The answers come from the few entries that can be
// nearest anywhere in the cell, learnt from the short list of the larger cell around it.
class NearestColour {
public:
  // At most 256 entries; an empty palette maps everything to 0.
  explicit NearestColour(std::vector<PaletteColour> palette);

  std::uint8_t operator()(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    constexpr int drop = 8 - kFineBits;
    constexpr unsigned within = (1u << drop) - 1;
    const std::size_t cell = (std::size_t{red} >> drop) << (2 * kFineBits) |
                             (std::size_t{green} >> drop) << kFineBits |
                             (std::size_t{blue} >> drop);
    if (!answered_[cell])
      answer(cell);
    return answers_.get()[cell << (3 * drop) | (red & within) << (2 * drop) |
                          (green & within) << drop | (blue & within)];
  }

private:
  static constexpr int kCoarseBits = 4;
  static constexpr int kFineBits = 6;

  // The entries that can be nearest to some colour of a cube of `side` from `low`, from the
  // ones of a cube around it.
  void candidates(const int low[3], int side, const std::uint8_t* from, std::size_t count,
                  std::vector<std::uint8_t>& out) const;
  void answer(std::size_t cell);

  std::vector<PaletteColour> palette_;
  std::array<std::int16_t, 256> red_{}, green_{}, blue_{};
  std::vector<std::uint8_t> distinct_; // each colour once, at its lowest index: a tie goes there
  // The candidates of each coarse cell (4 bits per channel), learnt when first needed: where
  // each list starts in coarseEntries_ and how many it holds (0 until learnt).
  std::vector<std::uint32_t> coarseFirst_;
  std::vector<std::uint16_t> coarseCount_;
  std::vector<std::uint8_t> coarseEntries_;
  std::vector<std::uint8_t> scratch_;
  // The answer for every colour, 64 to a fine cell, cell after cell; a cell's page of memory is
  // only taken when a colour near it is asked for.
  std::vector<std::uint8_t> answered_;
  PixelMemory answers_;
};

// The picture as an 8-bit indexed bitmap over `palette`, each pixel the nearest palette colour
// (no dithering).
Bitmap mapToPalette(const Bitmap& bitmap, const std::vector<PaletteColour>& palette);

// mapToPalette over optimisedPalette: the colour reduction for formats limited to 256 colours.
Bitmap reduceTo256Colours(const Bitmap& bitmap);

} // namespace lantavue
