#pragma once

#include "core/picture/bitmap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lantavue {

// How often each colour of a picture occurs, counted in cells of 6 bits per channel; each cell
// keeps the sums of the exact 24-bit colours that fell into it, so colours picked from it are
// their true mean rather than the cell's centre.
class ColourHistogram {
public:
  static constexpr int kBits = 6;
  static constexpr std::size_t kCells = std::size_t{1} << (3 * kBits);

  struct Cell {
    std::uint64_t count = 0;
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
  };

  ColourHistogram();
  // Counts every pixel of the picture, taken as 24-bit colour.
  explicit ColourHistogram(const Bitmap& bitmap);

  void add(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    Cell& cell = cells_[cellOf(red, green, blue)];
    ++cell.count;
    cell.red += red;
    cell.green += green;
    cell.blue += blue;
  }

  static std::size_t cellOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    constexpr int drop = 8 - kBits;
    return (std::size_t{red} >> drop) << (2 * kBits) | (std::size_t{green} >> drop) << kBits |
           (std::size_t{blue} >> drop);
  }
  const std::vector<Cell>& cells() const { return cells_; }

private:
  std::vector<Cell> cells_;
};

// An octree colour quantiser: the histogram's cells are the leaves of an octree over the colour
// cube; while there are more leaves than `maxColours`, the deepest node whose children are all
// leaves and which holds the fewest pixels is merged into one leaf. Each leaf left gives one
// colour, the mean of its pixels. Returns at most maxColours colours (fewer when the picture
// has fewer, or when the last merge took several leaves at once), in tree order.
std::vector<PaletteColour> octreeQuantise(const ColourHistogram& histogram, std::size_t maxColours);

} // namespace lantavue
