#include "core/base/error.h"
#include "core/picture/codecs/bmp_reader.h"
#include "core/picture/codecs/bmp_writer.h"
#include "support/test_bitmaps.h"

#include <gtest/gtest.h>

namespace lantavue {
namespace {

using test::describe;
using test::kAllPixelFormats;

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
}
std::uint32_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8;
}

TEST(BmpWriter, EveryPixelFormatReadsBackPixelForPixelInItsOwnFormat) {
  std::mt19937 random(11);
  const std::pair<std::int32_t, std::int32_t> sizes[] = {{1, 1}, {3, 2}, {7, 5}, {33, 9}};
  for (PixelFormat format : kAllPixelFormats) {
    for (const auto& [w, h] : sizes) {
      // Indexed pictures with a palette shorter than their depth allows, too.
      for (std::size_t paletteSize : {std::size_t{0}, std::size_t{2}}) {
        const Bitmap source = test::randomBitmap(w, h, format, random, paletteSize);
        SCOPED_TRACE(describe(source) + ", palette " + std::to_string(paletteSize));
        const Bitmap read = decodeBmp(encodeBmp(source));
        EXPECT_EQ(read.format(), format);
        test::expectSameColours(read, source);
      }
    }
  }
}

TEST(BmpWriter, HeaderIsBottomUpWithMasksOnlyFor565) {
  struct Case {
    PixelFormat format;
    std::uint32_t bits, compression, colours;
  };
  const Case cases[] = {{PixelFormat::Indexed1, 1, 0, 2},   {PixelFormat::Indexed4, 4, 0, 16},
                        {PixelFormat::Indexed8, 8, 0, 256}, {PixelFormat::Rgb555, 16, 0, 0},
                        {PixelFormat::Rgb565, 16, 3, 0},    {PixelFormat::Bgr24, 24, 0, 0},
                        {PixelFormat::Bgrx32, 32, 0, 0}};
  std::mt19937 random(3);
  for (const Case& c : cases) {
    const Bitmap source = test::randomBitmap(5, 3, c.format, random);
    SCOPED_TRACE(describe(source));
    const std::vector<std::uint8_t> file = encodeBmp(source);
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32(file, 2), file.size());
    EXPECT_EQ(u32(file, 14), 40u);
    EXPECT_EQ(u32(file, 18), 5u);
    EXPECT_EQ(u32(file, 22), 3u) << "a positive height: rows bottom-up";
    EXPECT_EQ(u16(file, 28), c.bits);
    EXPECT_EQ(u32(file, 30), c.compression);
    EXPECT_EQ(u32(file, 46), c.colours);
    if (c.compression == 3) {
      EXPECT_EQ(u32(file, 54), 0xF800u);
      EXPECT_EQ(u32(file, 58), 0x07E0u);
      EXPECT_EQ(u32(file, 62), 0x001Fu);
    }
    // The first row stored is the picture's last, and padding is zeroed.
    const std::size_t pixels = u32(file, 10);
    ASSERT_EQ(file.size() - pixels, source.byteCount());
    const std::size_t used = (5 * c.bits + 7) / 8;
    for (std::size_t i = 0; i + 1 < used; ++i)
      EXPECT_EQ(file[pixels + i], source.row(2)[i]);
    for (std::size_t i = used; i < source.stride(); ++i)
      EXPECT_EQ(file[pixels + i], 0) << "padding byte " << i;
  }
}

TEST(BmpWriter, WideAndThinPicturesReadBack) {
  std::mt19937 random(5);
  for (const auto& [w, h] : {std::pair{30000, 20}, std::pair{20, 30000}}) {
    const Bitmap source = test::randomBitmap(w, h, PixelFormat::Bgr24, random);
    test::expectSameColours(decodeBmp(encodeBmp(source)), source);
  }
}

TEST(BmpWriter, EmptyPictureIsRefused) {
  EXPECT_THROW(encodeBmp(Bitmap()), LantavueError);
}

} // namespace
} // namespace lantavue
