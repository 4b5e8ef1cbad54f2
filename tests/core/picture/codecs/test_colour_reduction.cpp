#include "core/picture/codecs/colour_reduction.h"
#include "core/picture/codecs/octree_quantiser.h"
#include "support/test_bitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace lantavue {
namespace {

using test::nearestByBruteForce;

TEST(NearestColour, AgreesWithLookingAtEveryEntry) {
  std::mt19937 random(53);
  // Random palettes of several sizes, one with repeated entries and one of near neighbours.
  std::vector<std::vector<PaletteColour>> palettes;
  for (std::size_t size : {1, 2, 16, 256}) {
    std::vector<PaletteColour> p;
    for (std::size_t i = 0; i < size; ++i)
      p.push_back(random() & 0xFFFFFF);
    palettes.push_back(p);
  }
  std::vector<PaletteColour> repeated(256, 0x404040);
  repeated[7] = 0x808080;
  repeated[200] = 0x808080;
  palettes.push_back(repeated);
  std::vector<PaletteColour> close;
  for (PaletteColour i = 0; i < 256; ++i)
    close.push_back(0x7F7F7F + (i % 4) * 0x010000 + (i / 4 % 4) * 0x0100 + i / 16);
  palettes.push_back(close);

  for (const auto& palette : palettes) {
    NearestColour nearest(palette);
    std::vector<PaletteColour> colours;
    for (int i = 0; i < 20000; ++i)
      colours.push_back(random() & 0xFFFFFF);
    // Every colour of a block round the middle, so that most are answered from a cell met before.
    for (PaletteColour r = 0x70; r < 0x90; ++r)
      for (PaletteColour g = 0x70; g < 0x90; ++g)
        for (PaletteColour b = 0x70; b < 0x90; ++b)
          colours.push_back(r << 16 | g << 8 | b);
    for (const PaletteColour colour : colours) {
      ASSERT_EQ(nearest(colour >> 16 & 255, colour >> 8 & 255, colour & 255),
                nearestByBruteForce(palette, colour))
          << std::hex << colour << " in a palette of " << std::dec << palette.size();
    }
  }
}

ColourHistogram histogramOf(const std::vector<std::pair<PaletteColour, int>>& counts) {
  ColourHistogram histogram;
  for (const auto& [colour, count] : counts) {
    for (int i = 0; i < count; ++i)
      histogram.add(colour >> 16 & 255, colour >> 8 & 255, colour & 255);
  }
  return histogram;
}

TEST(OctreeQuantiser, KeepsEveryColourWhileThereIsRoom) {
  const ColourHistogram histogram = histogramOf({{0x102030, 5}, {0xF0E0D0, 1}, {0x00FF00, 9}});
  const std::vector<PaletteColour> colours = octreeQuantise(histogram, 236);
  EXPECT_EQ(std::set<PaletteColour>(colours.begin(), colours.end()),
            (std::set<PaletteColour>{0x102030, 0xF0E0D0, 0x00FF00}));
}

TEST(OctreeQuantiser, MergesTheRarestNeighboursIntoTheirMean) {
  // Two rare colours share a small cube and merge into their weighted mean; the common, far
  // apart colours stay as they are.
  const ColourHistogram histogram =
      histogramOf({{0x000000, 100}, {0xFFFFFF, 100}, {0x808080, 1}, {0x808083, 2}});
  const std::vector<PaletteColour> colours = octreeQuantise(histogram, 3);
  EXPECT_EQ(std::set<PaletteColour>(colours.begin(), colours.end()),
            (std::set<PaletteColour>{0x000000, 0xFFFFFF, 0x808082}));
}

TEST(OctreeQuantiser, NeverGivesMoreThanAskedFor) {
  std::mt19937 random(59);
  ColourHistogram histogram;
  for (int i = 0; i < 100000; ++i)
    histogram.add(random() & 255, random() & 255, random() & 255);
  for (std::size_t limit : {1u, 8u, 236u}) {
    const std::vector<PaletteColour> colours = octreeQuantise(histogram, limit);
    EXPECT_LE(colours.size(), limit);
    EXPECT_GE(colours.size(), limit > 8 ? limit - 7 : 1);
  }
}

TEST(OptimisedPalette, HasTheStaticColoursAtBothEnds) {
  Bitmap picture(2, 1, PixelFormat::Bgr24);
  picture.fillZero();
  picture.row(0)[3] = 200;
  const std::vector<PaletteColour> palette = optimisedPalette(picture);
  ASSERT_EQ(palette.size(), 256u);
  EXPECT_TRUE(std::equal(kStaticColours.begin(), kStaticColours.begin() + 10, palette.begin()));
  EXPECT_TRUE(std::equal(kStaticColours.begin() + 10, kStaticColours.end(), palette.end() - 10));
  EXPECT_EQ(palette[10], 0x000000u);
  EXPECT_EQ(palette[11], 0x0000C8u);
}

} // namespace
} // namespace lantavue
