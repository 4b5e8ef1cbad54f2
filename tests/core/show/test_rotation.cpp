#include "core/show/rotation.h"

#include "core/base/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace lantavue {
namespace {

constexpr PixelFormat kAllFormats[] = {
    PixelFormat::Indexed1, PixelFormat::Indexed4, PixelFormat::Indexed8, PixelFormat::Rgb555,
    PixelFormat::Rgb565,   PixelFormat::Bgr24,    PixelFormat::Bgrx32};

// The raw bits of one pixel, read here rather than through the code under test.
std::uint32_t pixelBits(const Bitmap& bitmap, std::int32_t x, std::int32_t y) {
  const std::uint8_t* row = bitmap.row(y);
  switch (bitmap.bitsPerPixel()) {
  case 1:
    return (row[x / 8] >> (7 - x % 8)) & 1u;
  case 4:
    return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15u;
  default: {
    const int bytes = bitmap.bitsPerPixel() / 8;
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= std::uint32_t{row[x * bytes + i]} << (8 * i);
    return value;
  }
  }
}

// Random bytes everywhere, padding included, and a random palette for the indexed formats.
Bitmap randomBitmap(std::int32_t width, std::int32_t height, PixelFormat format,
                    std::mt19937& random) {
  Bitmap bitmap(width, height, format);
  for (std::size_t i = 0; i < bitmap.byteCount(); ++i)
    bitmap.data()[i] = static_cast<std::uint8_t>(random());
  if (isIndexed(format)) {
    for (int i = 0; i < (1 << bitsPerPixel(format)); ++i)
      bitmap.palette().push_back(random() & 0xFFFFFFu);
  }
  return bitmap;
}

std::string describe(PixelFormat format, std::int32_t width, std::int32_t height) {
  return std::to_string(bitsPerPixel(format)) + " bpp, " + std::to_string(width) + " x " +
         std::to_string(height);
}

using Turn = std::function<Bitmap(const Bitmap&)>;

struct NamedTurn {
  const char* name;
  Turn turn;
};

// What a turn gives, from the source size: the result size and which source pixel each result
// pixel takes. Turns are exact: every result pixel takes a source pixel.
struct Expectation {
  const char* name;
  std::function<std::pair<std::int32_t, std::int32_t>(std::int32_t w, std::int32_t h)> size;
  std::function<bool(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y,
                     std::int32_t& sx, std::int32_t& sy)>
      source;
  std::vector<NamedTurn> turns;
};

const std::vector<Expectation>& expectations() {
  static const std::vector<Expectation> table = {
      {"clockwise",
       [](std::int32_t w, std::int32_t h) {
         return std::pair{h, w};
       },
       [](std::int32_t, std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t& sx,
          std::int32_t& sy) {
         sx = y;
         sy = h - 1 - x;
         return true;
       },
       {{"rotateQuarterClockwise", rotateQuarterClockwise},
        {"RotateByAngle(pi/2)",
         [](const Bitmap& b) { return RotateByAngle(b, std::numbers::pi / 2); }},
        {"rotateByDegrees(90)", [](const Bitmap& b) { return rotateByDegrees(b, 90); }},
        {"rotateByDegrees(-270)", [](const Bitmap& b) { return rotateByDegrees(b, -270); }}}},
      {"anticlockwise",
       [](std::int32_t w, std::int32_t h) {
         return std::pair{h, w};
       },
       [](std::int32_t w, std::int32_t, std::int32_t x, std::int32_t y, std::int32_t& sx,
          std::int32_t& sy) {
         sx = w - 1 - y;
         sy = x;
         return true;
       },
       {{"rotateQuarterAnticlockwise", rotateQuarterAnticlockwise},
        {"RotateByAngle(-pi/2)",
         [](const Bitmap& b) { return RotateByAngle(b, -std::numbers::pi / 2); }},
        {"rotateByDegrees(-90)", [](const Bitmap& b) { return rotateByDegrees(b, -90); }},
        {"rotateByDegrees(270)", [](const Bitmap& b) { return rotateByDegrees(b, 270); }}}},
      {"half",
       [](std::int32_t w, std::int32_t h) {
         return std::pair{w, h};
       },
       [](std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t& sx,
          std::int32_t& sy) {
         sx = w - 1 - x;
         sy = h - 1 - y;
         return true;
       },
       {{"rotateHalf", rotateHalf},
        {"RotateByAngle(pi)", [](const Bitmap& b) { return RotateByAngle(b, std::numbers::pi); }},
        {"rotateByDegrees(180)", [](const Bitmap& b) { return rotateByDegrees(b, 180); }},
        {"rotateByDegrees(-180)", [](const Bitmap& b) { return rotateByDegrees(b, -180); }}}},
  };
  return table;
}

TEST(Rotation, ClockwiseTurnOfThreeByTwoIsExact) {
  // Rows a b c / d e f become (d, a), (e, b), (f, c).
  Bitmap source(3, 2, PixelFormat::Indexed8);
  const std::uint8_t rows[2][3] = {{'a', 'b', 'c'}, {'d', 'e', 'f'}};
  for (std::int32_t y = 0; y < 2; ++y)
    std::copy(rows[y], rows[y] + 3, source.row(y));
  for (const NamedTurn& way : expectations()[0].turns) {
    SCOPED_TRACE(way.name);
    const Bitmap result = way.turn(source);
    ASSERT_EQ(result.width(), 2);
    ASSERT_EQ(result.height(), 3);
    for (std::int32_t y = 0; y < 3; ++y) {
      EXPECT_EQ(result.row(y)[0], 'd' + y) << "row " << y;
      EXPECT_EQ(result.row(y)[1], 'a' + y) << "row " << y;
    }
  }
}

TEST(Rotation, OnePixelPictureKeepsItsPixel) {
  for (PixelFormat format : kAllFormats) {
    Bitmap source(1, 1, format);
    std::fill(source.data(), source.data() + source.byteCount(), 0xFF);
    const std::uint32_t white = pixelBits(source, 0, 0);
    for (const Expectation& expectation : expectations()) {
      for (const NamedTurn& way : expectation.turns) {
        SCOPED_TRACE(describe(format, 1, 1) + ", " + expectation.name + " by " + way.name);
        const Bitmap result = way.turn(source);
        ASSERT_EQ(result.width(), 1);
        ASSERT_EQ(result.height(), 1);
        EXPECT_EQ(pixelBits(result, 0, 0), white);
      }
    }
  }
}

TEST(Rotation, EveryWayOfTurningMovesEachPixelWhereExpected) {
  std::mt19937 random(7);
  const std::pair<std::int32_t, std::int32_t> sizes[] = {{3, 2}, {2, 3}, {1, 5},  {5, 1},
                                                         {8, 3}, {9, 7}, {17, 4}, {70, 66}};
  for (PixelFormat format : kAllFormats) {
    for (const auto& [w, h] : sizes) {
      const Bitmap source = randomBitmap(w, h, format, random);
      for (const Expectation& expectation : expectations()) {
        const auto [width, height] = expectation.size(w, h);
        for (const NamedTurn& way : expectation.turns) {
          SCOPED_TRACE(describe(format, w, h) + ", " + expectation.name + " by " + way.name);
          const Bitmap result = way.turn(source);
          ASSERT_EQ(result.width(), width);
          ASSERT_EQ(result.height(), height);
          EXPECT_EQ(result.format(), format);
          EXPECT_EQ(result.palette(), source.palette());
          for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
              std::int32_t sx = 0;
              std::int32_t sy = 0;
              const std::uint32_t expected =
                  expectation.source(w, h, x, y, sx, sy) ? pixelBits(source, sx, sy) : 0u;
              ASSERT_EQ(pixelBits(result, x, y), expected) << "at " << x << ", " << y;
            }
          }
        }
      }
    }
  }
}

void expectSamePixels(const Bitmap& actual, const Bitmap& expected) {
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  ASSERT_EQ(actual.format(), expected.format());
  EXPECT_EQ(actual.palette(), expected.palette());
  for (std::int32_t y = 0; y < expected.height(); ++y) {
    for (std::int32_t x = 0; x < expected.width(); ++x)
      ASSERT_EQ(pixelBits(actual, x, y), pixelBits(expected, x, y)) << "at " << x << ", " << y;
  }
}

TEST(Rotation, FastCopiesEqualTheGeneralRoutine) {
  std::mt19937 random(2024);
  std::vector<std::pair<std::int32_t, std::int32_t>> sizes = {
      {0, 0}, {0, 5}, {5, 0}, {257, 131}, {131, 257}, {1, 300}, {300, 1}, {64, 64}, {65, 129}};
  std::uniform_int_distribution<std::int32_t> side(1, 67);
  for (int i = 0; i < 40; ++i)
    sizes.emplace_back(side(random), side(random));

  const std::pair<Turn, double> pairs[] = {{rotateQuarterClockwise, std::numbers::pi / 2},
                                           {rotateQuarterAnticlockwise, -std::numbers::pi / 2},
                                           {rotateHalf, std::numbers::pi}};
  for (PixelFormat format : kAllFormats) {
    for (const auto& [w, h] : sizes) {
      const Bitmap source = randomBitmap(w, h, format, random);
      for (const auto& [fast, angle] : pairs) {
        SCOPED_TRACE(describe(format, w, h) + ", angle " + std::to_string(angle));
        expectSamePixels(fast(source), RotateByAngle(source, angle));
      }
    }
  }
}

TEST(Rotation, FourQuarterTurnsOrTwoHalfTurnsGiveThePictureBack) {
  std::mt19937 random(99);
  const std::pair<std::int32_t, std::int32_t> sizes[] = {{1, 1}, {2, 2},  {3, 2},    {7, 5},
                                                         {8, 8}, {33, 9}, {66, 131}, {1, 70}};
  const std::pair<Turn, int> ways[] = {
      {rotateQuarterClockwise, 4},
      {rotateQuarterAnticlockwise, 4},
      {rotateHalf, 2},
      {[](const Bitmap& b) { return RotateByAngle(b, std::numbers::pi / 2); }, 4}};
  for (PixelFormat format : kAllFormats) {
    for (const auto& [w, h] : sizes) {
      const Bitmap source = randomBitmap(w, h, format, random);
      for (std::size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(describe(format, w, h) + ", way " + std::to_string(i));
        Bitmap turned = source;
        for (int n = 0; n < ways[i].second; ++n)
          turned = ways[i].first(turned);
        expectSamePixels(turned, source);
      }
    }
  }
}

TEST(Rotation, NoTurnCopiesThePicture) {
  std::mt19937 random(5);
  for (PixelFormat format : kAllFormats) {
    SCOPED_TRACE(describe(format, 13, 6));
    const Bitmap source = randomBitmap(13, 6, format, random);
    expectSamePixels(rotateByDegrees(source, 0), source);
  }
}

TEST(Rotation, OtherAnglesMakeRoomForTheTurnedCorners) {
  // At 45 degrees the corners of 10 x 6 land at (-4, 4), (3, 11) and (7, 7) after rounding, so
  // the result spans x -4..7 and y 0..11, and the source origin sits at (4, 0).
  Bitmap source(10, 6, PixelFormat::Bgrx32);
  source.fillZero();
  source.row(0)[0] = 0x5A;
  const Bitmap result = rotateByDegrees(source, 45);
  ASSERT_EQ(result.width(), 11);
  ASSERT_EQ(result.height(), 11);
  EXPECT_EQ(pixelBits(result, 4, 0), 0x5Au);
  EXPECT_EQ(pixelBits(result, 0, 0), 0u);
}

TEST(Rotation, PictureTooLargeWhenTurnedIsRefused) {
  // A thin strip within the limit grows past it when turned by 45 degrees.
  const Bitmap source(1 << 14, 1 << 13, PixelFormat::Indexed1);
  EXPECT_THROW(rotateByDegrees(source, 45), LantavueError);
}

} // namespace
} // namespace lantavue
