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

constexpr int kCellBits = 5;
constexpr int kCellSide = 1 << (8 - kCellBits);

int channel(PaletteColour colour, int shift) {
  return static_cast<int>((colour >> shift) & 0xFFu);
}

// Squared distances from one palette colour to the nearest and farthest points of a cell.
struct Reach {
  int nearest = 0;
  int farthest = 0;
};

Reach reach(PaletteColour colour, const int low[3]) {
  Reach r;
  for (int c = 0; c < 3; ++c) {
    const int value = channel(colour, 16 - 8 * c);
    const int high = low[c] + kCellSide - 1;
    const int inside = value < low[c] ? low[c] - value : value > high ? value - high : 0;
    const int outside = std::max(value - low[c], high - value);
    r.nearest += inside * inside;
    r.farthest += outside * outside;
  }
  return r;
}

} // namespace

NearestColour::NearestColour(std::vector<PaletteColour> palette)
    : palette_(std::move(palette)), cellFirst_(std::size_t{1} << (3 * kCellBits), 0),
      cellCount_(cellFirst_.size(), 0) {
  if (palette_.size() > 256)
    palette_.resize(256);
  repeated_.resize(palette_.size());
  for (std::size_t i = 0; i < palette_.size(); ++i)
    repeated_[i] = std::find(palette_.begin(), palette_.begin() + static_cast<std::ptrdiff_t>(i),
                             palette_[i]) != palette_.begin() + static_cast<std::ptrdiff_t>(i);
}

// The nearest entry to any colour of the cell is no farther from it than the entry whose
// farthest point is nearest; every entry that could be that close is a candidate.
void NearestColour::learnCell(std::size_t cell) {
  const int low[3] = {static_cast<int>(cell >> (2 * kCellBits)) * kCellSide,
                      static_cast<int>((cell >> kCellBits) & ((1u << kCellBits) - 1)) * kCellSide,
                      static_cast<int>(cell & ((1u << kCellBits) - 1)) * kCellSide};
  int bound = std::numeric_limits<int>::max();
  for (const PaletteColour colour : palette_)
    bound = std::min(bound, reach(colour, low).farthest);
  const std::size_t first = candidates_.size();
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    if (!repeated_[i] && reach(palette_[i], low).nearest <= bound)
      candidates_.push_back(static_cast<std::uint8_t>(i));
  }
  cellFirst_[cell] = static_cast<std::uint32_t>(first);
  cellCount_[cell] = static_cast<std::uint16_t>(candidates_.size() - first);
}

std::uint8_t NearestColour::operator()(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const std::size_t cell = (std::size_t{red} >> (8 - kCellBits)) << (2 * kCellBits) |
                           (std::size_t{green} >> (8 - kCellBits)) << kCellBits |
                           (std::size_t{blue} >> (8 - kCellBits));
  if (cellCount_[cell] == 0) {
    if (palette_.empty())
      return 0;
    learnCell(cell);
  }
  const std::uint8_t* candidate = candidates_.data() + cellFirst_[cell];
  const std::uint32_t count = cellCount_[cell];
  if (count == 1)
    return *candidate;
  std::uint8_t best = candidate[0];
  int bestDistance = std::numeric_limits<int>::max();
  for (std::uint32_t i = 0; i < count; ++i) {
    const PaletteColour colour = palette_[candidate[i]];
    const int dr = channel(colour, 16) - red;
    const int dg = channel(colour, 8) - green;
    const int db = channel(colour, 0) - blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate[i];
    }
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
