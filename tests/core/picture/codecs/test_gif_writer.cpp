#include "core/base/error.h"
#include "core/picture/codecs/colour_reduction.h"
#include "core/picture/codecs/gif_reader.h"
#include "core/picture/codecs/gif_writer.h"
#include "support/test_bitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <gif_lib.h>

namespace lantavue {
namespace {

using test::describe;

using test::nearestByBruteForce;

// A photograph-like picture: gradients with noise on top, so it has thousands of colours.
Bitmap noisyPicture(std::int32_t width, std::int32_t height, PixelFormat format) {
  std::mt19937 random(41);
  const Bitmap smooth = test::smoothBitmap(width, height);
  Bitmap out(width, height, format);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint8_t* in = smooth.row(y) + 3 * x;
      std::uint8_t* to = out.row(y) + x * (format == PixelFormat::Bgrx32 ? 4 : 3);
      for (int c = 0; c < 3; ++c)
        to[c] = static_cast<std::uint8_t>(
            std::clamp(in[c] + static_cast<int>(random() % 31) - 15, 0, 255));
    }
  }
  return out;
}

TEST(GifWriter, TrueColourPictureGetsStaticColoursAndNearestPaletteColours) {
  for (PixelFormat format : {PixelFormat::Bgr24, PixelFormat::Bgrx32}) {
    const Bitmap source = noisyPicture(97, 61, format);
    SCOPED_TRACE(describe(source));
    const Bitmap read = decodeGif(encodeGif(source));
    ASSERT_EQ(read.format(), PixelFormat::Indexed8);
    ASSERT_EQ(read.width(), 97);
    ASSERT_EQ(read.height(), 61);
    const std::vector<PaletteColour>& palette = read.palette();
    EXPECT_EQ(palette.size(), 256u);
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(palette[i], kStaticColours[i]) << i;
      EXPECT_EQ(palette[246 + i], kStaticColours[10 + i]) << i;
    }
    // The picture's own colours fill the middle, and no dithering: each pixel is the nearest.
    const std::set<PaletteColour> distinct(palette.begin() + 10, palette.end() - 10);
    EXPECT_GT(distinct.size(), 200u);
    for (std::int32_t y = 0; y < source.height(); ++y) {
      for (std::int32_t x = 0; x < source.width(); ++x) {
        const std::size_t expected = nearestByBruteForce(palette, source.pixelColour(x, y));
        ASSERT_EQ(read.pixelColour(x, y), palette[expected]) << "at " << x << ", " << y;
      }
    }
  }
}

TEST(GifWriter, FewColoursComeBackExactly) {
  // Four colours, none of them static: the octree keeps each as it is.
  const PaletteColour colours[] = {0x123456, 0x654321, 0x0A0B0C, 0xFEDCBA};
  Bitmap source(10, 7, PixelFormat::Bgr24);
  for (std::int32_t y = 0; y < 7; ++y) {
    for (std::int32_t x = 0; x < 10; ++x) {
      const PaletteColour c = colours[(x + y) % 4];
      source.row(y)[3 * x] = static_cast<std::uint8_t>(c);
      source.row(y)[3 * x + 1] = static_cast<std::uint8_t>(c >> 8);
      source.row(y)[3 * x + 2] = static_cast<std::uint8_t>(c >> 16);
    }
  }
  test::expectSameColours(decodeGif(encodeGif(source)), source);
}

TEST(GifWriter, IndexedPicturesKeepTheirPalette) {
  std::mt19937 random(43);
  for (PixelFormat format : {PixelFormat::Indexed1, PixelFormat::Indexed4, PixelFormat::Indexed8}) {
    for (std::size_t paletteSize : {std::size_t{0}, std::size_t{3}}) {
      const Bitmap source = test::randomBitmap(13, 9, format, random, paletteSize);
      SCOPED_TRACE(describe(source) + ", palette " + std::to_string(paletteSize));
      const Bitmap read = decodeGif(encodeGif(source));
      test::expectSameColours(read, source);
      // Entries past what the depth can address are of no use and may go.
      const std::size_t addressable = std::size_t{1} << source.bitsPerPixel();
      const std::vector<PaletteColour> expected(
          source.palette().begin(),
          source.palette().begin() +
              static_cast<std::ptrdiff_t>(std::min(addressable, source.palette().size())));
      ASSERT_GE(read.palette().size(), expected.size());
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), read.palette().begin()));
    }
  }
}

TEST(GifWriter, FileHoldsOneColourTableOfAtMost256Colours) {
  const std::vector<std::uint8_t> file = encodeGif(noisyPicture(30, 20, PixelFormat::Bgr24));
  struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
  } reader{&file};
  int error = 0;
  GifFileType* gif = DGifOpen(
      &reader,
      [](GifFileType* g, GifByteType* out, int length) {
        auto* r = static_cast<Reader*>(g->UserData);
        const int n = static_cast<int>(std::min<std::size_t>(length, r->bytes->size() - r->at));
        std::copy_n(r->bytes->begin() + static_cast<std::ptrdiff_t>(r->at), n, out);
        r->at += static_cast<std::size_t>(n);
        return n;
      },
      &error);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->ImageCount, 1);
  ASSERT_NE(gif->SColorMap, nullptr);
  EXPECT_EQ(gif->SColorMap->ColorCount, 256);
  EXPECT_EQ(gif->SavedImages[0].ImageDesc.ColorMap, nullptr);
  EXPECT_FALSE(gif->SavedImages[0].ImageDesc.Interlace);
  DGifCloseFile(gif, &error);
}

TEST(GifWriter, OddSizesAndRefusals) {
  std::mt19937 random(47);
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{30000, 20}}) {
    const Bitmap source = test::randomBitmap(w, h, PixelFormat::Indexed8, random);
    test::expectSameColours(decodeGif(encodeGif(source)), source);
  }
  EXPECT_THROW(encodeGif(Bitmap()), LantavueError);
  EXPECT_THROW(encodeGif(Bitmap(70000, 1, PixelFormat::Indexed8)), LantavueError);
}

} // namespace
} // namespace lantavue
