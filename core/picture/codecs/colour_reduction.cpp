#include "core/picture/codecs/colour_reduction.h"

#include "core/picture/codecs/bgr_rows.h"
#include "core/picture/codecs/octree_quantiser.h"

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

int channel(PaletteColour colour, int shift) {
  return static_cast<int>((colour >> shift) & 0xFFu);
}

// Squared distances from one palette colour to the nearest and farthest points of a cube.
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

// The lowest corner of cell `cell` of a cube cut into cells of `bits` per channel.
void cellCorner(std::size_t cell, int bits, int low[3]) {
  const int side = 1 << (8 - bits);
  const std::size_t mask = (std::size_t{1} << bits) - 1;
  low[0] = static_cast<int>(cell >> (2 * bits)) * side;
  low[1] = static_cast<int>((cell >> bits) & mask) * side;
  low[2] = static_cast<int>(cell & mask) * side;
}

// The cell holding a colour, in a cube cut into cells of `bits` per channel.
std::size_t cellOf(const int colour[3], int bits) {
  const int drop = 8 - bits;
  return static_cast<std::size_t>(colour[0] >> drop) << (2 * bits) |
         static_cast<std::size_t>(colour[1] >> drop) << bits |
         static_cast<std::size_t>(colour[2] >> drop);
}

} // namespace

NearestColour::NearestColour(std::vector<PaletteColour> palette)
    : palette_(std::move(palette)), coarseFirst_(std::size_t{1} << (3 * kCoarseBits), 0),
      coarseCount_(coarseFirst_.size(), 0), answered_(std::size_t{1} << (3 * kFineBits), 0),
      answers_(allocateZeroedPixelMemory(std::size_t{1} << 24)) { // one per 24-bit colour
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

// The nearest entry to any colour of the cube is no farther from it than the entry whose
// farthest point is nearest; every entry that could be that close is a candidate. A cube's
// nearest entries are among those of any cube around it, so `from` may be the larger cube's.
// The order of `from` is kept, so the lowest index still comes first.
void NearestColour::candidates(const int low[3], int side, const std::uint8_t* from,
                               std::size_t count, std::vector<std::uint8_t>& out) const {
  int bound = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < count; ++i)
    bound = std::min(bound, reach(palette_[from[i]], low, side).farthest);
  for (std::size_t i = 0; i < count; ++i) {
    if (reach(palette_[from[i]], low, side).nearest <= bound)
      out.push_back(from[i]);
  }
}

void NearestColour::answer(std::size_t cell) {
  constexpr std::size_t kCellColours = std::size_t{1} << (3 * (8 - kFineBits));
  answered_[cell] = 1;
  std::uint8_t* answers = answers_.get() + cell * kCellColours;
  if (distinct_.empty())
    return; // everything maps to 0, which the fresh memory already holds

  int low[3];
  cellCorner(cell, kFineBits, low);
  const std::size_t coarse = cellOf(low, kCoarseBits);
  if (coarseCount_[coarse] == 0) {
    int coarseLow[3];
    cellCorner(coarse, kCoarseBits, coarseLow);
    const std::size_t start = coarseEntries_.size();
    candidates(coarseLow, 1 << (8 - kCoarseBits), distinct_.data(), distinct_.size(),
               coarseEntries_);
    coarseFirst_[coarse] = static_cast<std::uint32_t>(start);
    coarseCount_[coarse] = static_cast<std::uint16_t>(coarseEntries_.size() - start);
  }
  scratch_.clear();
  candidates(low, 1 << (8 - kFineBits), coarseEntries_.data() + coarseFirst_[coarse],
             coarseCount_[coarse], scratch_);
  if (scratch_.size() == 1) {
    std::fill_n(answers, kCellColours, scratch_[0]);
    return;
  }

  constexpr int side = 1 << (8 - kFineBits);
  for (int r = 0; r < side; ++r)
    for (int g = 0; g < side; ++g)
      for (int b = 0; b < side; ++b) {
        // Without branches on the distances, which would mispredict all the time.
        std::uint8_t best = scratch_[0];
        int bestDistance = std::numeric_limits<int>::max();
        for (const std::uint8_t entry : scratch_) {
          const int dr = red_[entry] - (low[0] + r);
          const int dg = green_[entry] - (low[1] + g);
          const int db = blue_[entry] - (low[2] + b);
          const int distance = dr * dr + dg * dg + db * db;
          const bool nearer = distance < bestDistance;
          bestDistance = nearer ? distance : bestDistance;
          best = nearer ? entry : best;
        }
        *answers++ = best;
      }
}

Bitmap mapToPalette(const Bitmap& bitmap, const std::vector<PaletteColour>& palette) {
  Bitmap out(bitmap.width(), bitmap.height(), PixelFormat::Indexed8);
  out.palette() = palette;
  NearestColour nearest(palette);
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(bitmap.width()) * 3);
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    const std::uint8_t* bgr = bgrRow(bitmap, y, converted.data());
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
