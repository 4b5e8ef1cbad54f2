#include "platform/codecs/colour_reduction.h"

#include "platform/codecs/bgr_rows.h"
#include "platform/codecs/octree_quantiser.h"

#include <algorithm>
#include <limits>

namespace lantavue {

const std::array<PaletteColour, 20> kStaticColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
    0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
    0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

std::vector<PaletteColour> optimisedPalette(const Bitmap& bitmap) {
  const std::vector<PaletteColour> picked = octreeQuantise(ColourHistogram(bitmap), kPickedColours);
  std::vector<PaletteColour> palette(256, 0);
  std::copy_n(kStaticColours.begin(), 10, palette.begin());
  std::copy(picked.begin(), picked.end(), palette.begin() + 10);
  std::copy_n(kStaticColours.begin() + 10, 10, palette.end() - 10);
  return palette;
}

namespace {

constexpr int kCoarseBits = 4;
constexpr int kFineBits = 6;

int channel(PaletteColour colour, int shift) {
  return static_cast<int>((colour >> shift) & 0xFFu);
}

std::size_t cellOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int bits) {
  const int drop = 8 - bits;
  return (std::size_t{red} >> drop) << (2 * bits) | (std::size_t{green} >> drop) << bits |
         (std::size_t{blue} >> drop);
}

// Squared distances from one palette colour to the nearest and farthest points of a cell.
struct Reach {
  int nearest = 0;
  int farthest = 0;
};

Reach reach(PaletteColour colour, const int low[3], int side) {
  Reach r;
  for (int c = 0; c < 3; ++c) {
    const int value = channel(colour, 16 - 8 * c);
    const int high = low[c] + side - 1;
    const int inside = value < low[c] ? low[c] - value : value > high ? value - high : 0;
    const int outside = std::max(value - low[c], high - value);
    r.nearest += inside * inside;
    r.farthest += outside * outside;
  }
  return r;
}

} // namespace

NearestColour::Cells::Cells(int bits)
    : bits(bits), first(std::size_t{1} << (3 * bits), 0), count(first.size(), 0) {}

NearestColour::NearestColour(std::vector<PaletteColour> palette)
    : palette_(std::move(palette)), coarse_(kCoarseBits), fine_(kFineBits) {
  if (palette_.size() > 256)
    palette_.resize(256);
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    red_[i] = static_cast<std::int16_t>(channel(palette_[i], 16));
    green_[i] = static_cast<std::int16_t>(channel(palette_[i], 8));
    blue_[i] = static_cast<std::int16_t>(channel(palette_[i], 0));
  }
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    if (std::find(palette_.begin(), palette_.begin() + static_cast<std::ptrdiff_t>(i),
                  palette_[i]) == palette_.begin() + static_cast<std::ptrdiff_t>(i))
      distinct_.push_back(static_cast<std::uint8_t>(i));
  }
}

// The nearest entry to any colour of the cell is no farther from it than the entry whose
// farthest point is nearest; every entry that could be that close is a candidate. A cell's
// nearest entries are among those of any cell around it, so `from` may be the larger cell's.
void NearestColour::learn(Cells& cells, std::size_t cell, const std::uint8_t* from,
                          std::size_t count) {
  const int side = 1 << (8 - cells.bits);
  const std::size_t mask = (std::size_t{1} << cells.bits) - 1;
  const int low[3] = {static_cast<int>(cell >> (2 * cells.bits)) * side,
                      static_cast<int>((cell >> cells.bits) & mask) * side,
                      static_cast<int>(cell & mask) * side};
  int bound = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < count; ++i)
    bound = std::min(bound, reach(palette_[from[i]], low, side).farthest);
  const std::size_t start = cells.entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (reach(palette_[from[i]], low, side).nearest <= bound)
      cells.entries.push_back(from[i]);
  }
  cells.first[cell] = static_cast<std::uint32_t>(start);
  cells.count[cell] = static_cast<std::uint16_t>(cells.entries.size() - start);
}

const std::uint8_t* NearestColour::coarseCandidates(std::size_t cell, std::size_t& count) {
  if (coarse_.count[cell] == 0)
    learn(coarse_, cell, distinct_.data(), distinct_.size());
  count = coarse_.count[cell];
  return coarse_.entries.data() + coarse_.first[cell];
}

std::uint8_t NearestColour::operator()(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const std::size_t cell = cellOf(red, green, blue, kFineBits);
  if (fine_.count[cell] == 0) {
    if (palette_.empty())
      return 0;
    std::size_t count = 0;
    const std::uint8_t* from = coarseCandidates(cellOf(red, green, blue, kCoarseBits), count);
    learn(fine_, cell, from, count);
  }
  const std::uint8_t* candidate = fine_.entries.data() + fine_.first[cell];
  const std::uint32_t count = fine_.count[cell];
  // Without branches on the distances, which follow the picture's noise and mispredict.
  std::uint8_t best = candidate[0];
  int bestDistance = std::numeric_limits<int>::max();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t entry = candidate[i];
    const int dr = red_[entry] - red;
    const int dg = green_[entry] - green;
    const int db = blue_[entry] - blue;
    const int distance = dr * dr + dg * dg + db * db;
    const bool nearer = distance < bestDistance;
    bestDistance = nearer ? distance : bestDistance;
    best = nearer ? entry : best;
  }
  return best;
}

Bitmap mapToPalette(const Bitmap& bitmap, const std::vector<PaletteColour>& palette) {
  Bitmap out(bitmap.width(), bitmap.height(), PixelFormat::Indexed8);
  out.palette() = palette;
  NearestColour nearest(palette);
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(bitmap.width()) * 3);
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    const std::uint8_t* bgr = bitmap.row(y);
    if (bitmap.format() != PixelFormat::Bgr24) {
      toBgrRow(bitmap, y, converted.data());
      bgr = converted.data();
    }
    std::uint8_t* target = out.row(y);
    for (std::int32_t x = 0; x < bitmap.width(); ++x, bgr += 3)
      target[x] = nearest(bgr[2], bgr[1], bgr[0]);
    std::fill(target + bitmap.width(), target + out.stride(), std::uint8_t{0});
  }
  return out;
}

Bitmap reduceTo256Colours(const Bitmap& bitmap) {
  return mapToPalette(bitmap, optimisedPalette(bitmap));
}

} // namespace lantavue
