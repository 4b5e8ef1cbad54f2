#include "core/picture/bitmap.h"

#include "core/base/error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

using namespace lantavue;

namespace {

constexpr PixelFormat kAllFormats[] = {
    PixelFormat::Indexed1, PixelFormat::Indexed4, PixelFormat::Indexed8, PixelFormat::Rgb555,
    PixelFormat::Rgb565,   PixelFormat::Bgr24,    PixelFormat::Bgrx32};

TEST(Bitmap, StrideIsTheRowRoundedUpToFourBytes) {
  const struct {
    PixelFormat format;
    int bits;
  } formats[] = {{PixelFormat::Indexed1, 1}, {PixelFormat::Indexed4, 4}, {PixelFormat::Indexed8, 8},
                 {PixelFormat::Rgb555, 16},  {PixelFormat::Rgb565, 16},  {PixelFormat::Bgr24, 24},
                 {PixelFormat::Bgrx32, 32}};
  for (const auto& f : formats) {
    EXPECT_EQ(bitsPerPixel(f.format), f.bits);
    for (std::int32_t width = 1; width <= 33; ++width) {
      // The smallest multiple of four bytes that holds the row's bits.
      std::size_t expected = 4;
      while (expected * 8 < static_cast<std::size_t>(width * f.bits))
        expected += 4;
      EXPECT_EQ(Bitmap::strideFor(width, f.format), expected)
          << "width " << width << ", " << f.bits << " bits";
      const Bitmap bitmap(width, 3, f.format);
      EXPECT_EQ(bitmap.stride(), expected);
      EXPECT_EQ(bitmap.byteCount(), expected * 3);
    }
  }
  EXPECT_EQ(Bitmap::strideFor(33, PixelFormat::Indexed1), 8u);
  EXPECT_EQ(Bitmap::strideFor(9, PixelFormat::Indexed4), 8u);
  EXPECT_EQ(Bitmap::strideFor(3, PixelFormat::Bgr24), 12u);
  EXPECT_EQ(Bitmap::strideFor(3, PixelFormat::Rgb565), 8u);
}

TEST(Bitmap, CheckSizeRefusesNegativeAndOversizedPictures) {
  constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
  const struct {
    std::int64_t width, height;
    bool fits;
  } cases[] = {
      {0, 0, true},
      {1, 1, true},
      {1 << 14, 1 << 14, true},
      {(1 << 14) + 1, 1 << 14, false},
      {1, kMaxPixels, true},
      {kMaxPixels, 1, true},
      {1, kMaxPixels + 1, false},
      {kMaxPixels + 1, 1, false},
      {0x7FFFFFFF, 0, true},
      {0, 0x80000000LL, false},
      {0x80000000LL, 0x80000000LL, false},
      {kInt64Max, kInt64Max, false},
      {kInt64Max, 1, false},
      {-1, 1, false},
      {1, -1, false},
      {std::numeric_limits<std::int64_t>::min(), -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    if (c.fits)
      EXPECT_NO_THROW(Bitmap::checkSize(c.width, c.height));
    else
      EXPECT_THROW(Bitmap::checkSize(c.width, c.height), LantavueError);
  }
  EXPECT_THROW(Bitmap(-1, 4, PixelFormat::Bgr24), LantavueError);
  EXPECT_THROW(Bitmap(1 << 15, 1 << 15, PixelFormat::Indexed1), LantavueError);
}

Bitmap smallIndexed() {
  Bitmap bitmap(3, 2, PixelFormat::Indexed8);
  const std::uint8_t pixels[2][3] = {{0, 1, 2}, {2, 1, 0}};
  for (std::int32_t y = 0; y < 2; ++y)
    std::memcpy(bitmap.row(y), pixels[y], 3);
  bitmap.palette() = {0x112233, 0x445566, 0x778899};
  return bitmap;
}

void expectSmallIndexed(const Bitmap& bitmap) {
  ASSERT_EQ(bitmap.width(), 3);
  ASSERT_EQ(bitmap.height(), 2);
  EXPECT_EQ(bitmap.format(), PixelFormat::Indexed8);
  EXPECT_EQ(bitmap.palette(), (std::vector<PaletteColour>{0x112233, 0x445566, 0x778899}));
  EXPECT_EQ(bitmap.pixelColour(0, 0), 0x112233u);
  EXPECT_EQ(bitmap.pixelColour(2, 0), 0x778899u);
  EXPECT_EQ(bitmap.pixelColour(0, 1), 0x778899u);
  EXPECT_EQ(bitmap.pixelColour(1, 1), 0x445566u);
}

TEST(Bitmap, CopiesAreDeepAndKeepPixelsAndPalette) {
  Bitmap original = smallIndexed();
  Bitmap copy(original);
  expectSmallIndexed(copy);
  EXPECT_NE(copy.data(), original.data());

  copy.row(0)[0] = 2;
  copy.palette()[0] = 0;
  expectSmallIndexed(original);

  Bitmap assigned(1, 1, PixelFormat::Bgr24);
  assigned = original;
  expectSmallIndexed(assigned);
  const Bitmap& self = assigned;
  assigned = self;
  expectSmallIndexed(assigned);
}

TEST(Bitmap, MovesHandOverPixelsAndLeaveTheSourceEmpty) {
  Bitmap source = smallIndexed();
  const std::uint8_t* pixels = source.data();
  Bitmap moved(std::move(source));
  expectSmallIndexed(moved);
  EXPECT_EQ(moved.data(), pixels);
  EXPECT_TRUE(source.isEmpty());
  EXPECT_EQ(source.byteCount(), 0u);

  Bitmap assigned(5, 5, PixelFormat::Bgrx32);
  assigned = std::move(moved);
  expectSmallIndexed(assigned);
  EXPECT_EQ(assigned.data(), pixels);
  EXPECT_TRUE(moved.isEmpty());
}

// One row of raw bytes in the given format.
Bitmap oneRow(PixelFormat format, std::int32_t width, const std::vector<std::uint8_t>& bytes) {
  Bitmap bitmap(width, 1, format);
  bitmap.fillZero();
  std::memcpy(bitmap.row(0), bytes.data(), bytes.size());
  return bitmap;
}

TEST(Bitmap, PixelColourReadsEveryFormat) {
  const std::vector<PaletteColour> palette{0x000010, 0x000020, 0x000030, 0x000040, 0x000050,
                                           0x000060, 0x000070, 0x000080, 0x000090, 0x0000A0};
  const struct {
    const char* name;
    PixelFormat format;
    std::vector<std::uint8_t> bytes;
    std::vector<PaletteColour> expected;
  } cases[] = {
      {"1 bit, high bit first",
       PixelFormat::Indexed1,
       {0xA0, 0x80},
       {0x20, 0x10, 0x20, 0x10, 0x10, 0x10, 0x10, 0x10, 0x20}},
      {"4 bits, high nibble first", PixelFormat::Indexed4, {0x12, 0x90}, {0x20, 0x30, 0xA0}},
      {"8 bits, index past the palette is black",
       PixelFormat::Indexed8,
       {9, 0, 200},
       {0xA0, 0x10, 0}},
      {"5-5-5 expands by repeating the top bits",
       PixelFormat::Rgb555,
       {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0x42, 0xFF, 0xFF},
       {0xFF0000, 0x00FF00, 0x0000FF, 0x848484, 0xFFFFFF}},
      {"5-6-5 expands green from six bits",
       PixelFormat::Rgb565,
       {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84, 0x20, 0x00},
       {0xFF0000, 0x00FF00, 0x0000FF, 0x848284, 0x000400}},
      {"24 bits are B, G, R",
       PixelFormat::Bgr24,
       {0x33, 0x22, 0x11, 0xCC, 0xBB, 0xAA},
       {0x112233, 0xAABBCC}},
      {"32 bits ignore the fourth byte",
       PixelFormat::Bgrx32,
       {0x33, 0x22, 0x11, 0xFF, 1, 2, 3, 4},
       {0x112233, 0x030201}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bitmap = oneRow(c.format, static_cast<std::int32_t>(c.expected.size()), c.bytes);
    bitmap.palette() = palette;
    for (std::size_t x = 0; x < c.expected.size(); ++x)
      EXPECT_EQ(bitmap.pixelColour(static_cast<std::int32_t>(x), 0), c.expected[x]) << "x=" << x;
  }
}

TEST(Bitmap, PaletteAlphaBitsAreIgnored) {
  Bitmap bitmap = oneRow(PixelFormat::Indexed8, 1, {0});
  bitmap.palette() = {0xFF123456};
  EXPECT_EQ(bitmap.pixelColour(0, 0), 0x123456u);
}

TEST(Bitmap, ToRgb888IsTightRgbRowsTopToBottom) {
  const std::vector<std::uint8_t> expected{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99,
                                           0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01, 0x02, 0x03};
  Bitmap bgr(3, 2, PixelFormat::Bgr24);
  Bitmap bgrx(3, 2, PixelFormat::Bgrx32);
  Bitmap indexed(3, 2, PixelFormat::Indexed8);
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 3; ++x) {
      const std::uint8_t* rgb = &expected[static_cast<std::size_t>(9 * y + 3 * x)];
      for (int i = 0; i < 3; ++i) {
        bgr.row(y)[3 * x + i] = rgb[2 - i];
        bgrx.row(y)[4 * x + i] = rgb[2 - i];
      }
      bgrx.row(y)[4 * x + 3] = 0xFF;
      indexed.row(y)[x] = static_cast<std::uint8_t>(3 * y + x);
      indexed.palette().push_back(paletteColour(rgb[0], rgb[1], rgb[2]));
    }
  }
  for (const Bitmap* bitmap : {&bgr, &bgrx, &indexed})
    EXPECT_EQ(toRgb888(*bitmap), expected) << "format " << bitmap->bitsPerPixel() << " bits";
  EXPECT_TRUE(toRgb888(Bitmap()).empty());
}

TEST(Bitmap, FillZeroClearsEveryByte) {
  for (const PixelFormat format : kAllFormats) {
    Bitmap bitmap(5, 3, format);
    std::memset(bitmap.data(), 0xAB, bitmap.byteCount());
    bitmap.fillZero();
    const std::vector<std::uint8_t> zeros(bitmap.byteCount(), 0);
    EXPECT_EQ(std::memcmp(bitmap.data(), zeros.data(), zeros.size()), 0);
  }
}

} // namespace
