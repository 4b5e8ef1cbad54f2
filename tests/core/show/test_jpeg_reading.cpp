#include "core/show/jpeg_reading.h"

#include <gtest/gtest.h>

namespace lantavue {
namespace {

TEST(JpegReading, LargePicturesAreReducedAndProgressiveOnesShowTheirFirstScan) {
  using enum JpegReading;
  const struct {
    std::int32_t width, height;
    bool progressive;
    std::int32_t areaWidth, areaHeight;
    bool hurried;
    JpegReading reading;
  } cases[] = {
      {5120, 2880, false, 1920, 1080, false, Reduced},
      {5120, 2880, false, 1920, 1080, true, Reduced},
      {1920, 1080, false, 1920, 1080, true, Whole}, // shown at its own size
      {1921, 1080, false, 1920, 1080, true, Whole}, // reduced by less than an eighth
      {5120, 2880, false, 0, 0, false, Whole},      // no area to go by
      {5120, 2880, true, 1920, 1080, false, FirstScanThenWhole},
      {5120, 2880, true, 1920, 1080, true, FirstScanGlimpse},
      {800, 600, true, 1920, 1080, true, FirstScanThenWhole}, // small: its whole read is short
      {5120, 2880, true, 0, 0, true, FirstScanThenWhole},
  };
  for (const auto& c : cases)
    EXPECT_EQ(jpegReading(c.width, c.height, c.progressive, c.areaWidth, c.areaHeight, c.hurried),
              c.reading)
        << c.width << " x " << c.height << (c.progressive ? " progressive" : "") << " in "
        << c.areaWidth << " x " << c.areaHeight << (c.hurried ? ", hurried" : "");
}

} // namespace
} // namespace lantavue
