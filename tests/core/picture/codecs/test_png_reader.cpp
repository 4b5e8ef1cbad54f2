#include "core/picture/codecs/png_reader.h"

#include "core/base/error.h"
#include "support/core_files.h"
#include "support/expect_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

namespace lantavue {
namespace {

using lantavue::test::throwsMessage;

using test::readFixture;

// The fixtures' pixel formulas (tests/fixtures/make_fixtures.sh); every file is 13 x 11.
constexpr std::int32_t kWidth = 13;
constexpr std::int32_t kHeight = 11;

PaletteColour grey(unsigned v) {
  return v << 16 | v << 8 | v;
}

PaletteColour paletteEntry(unsigned i) {
  return paletteColour(static_cast<std::uint8_t>(37 * i + 11),
                       static_cast<std::uint8_t>(91 * i + 7),
                       static_cast<std::uint8_t>(13 * i + 200));
}

unsigned paletteCount(int depth) {
  return depth == 1 ? 2 : depth == 2 ? 3 : depth == 4 ? 11 : 200;
}

using Pixels = std::function<PaletteColour(int x, int y)>;

Pixels palettePixels(int depth) {
  return [depth](int x, int y) { return paletteEntry((x + 3 * y) % paletteCount(depth)); };
}

// Low depths are stretched over 0..255; 16-bit samples keep their high byte.
Pixels greyPixels(int depth) {
  return [depth](int x, int y) {
    if (depth < 8) {
      const unsigned top = (1u << depth) - 1;
      return grey((x + 2 * y) % (top + 1) * 255 / top);
    }
    if (depth == 8)
      return grey((19 * x + 47 * y) & 255);
    return grey(((4999 * x + 7919 * y) & 0xFFFF) >> 8);
  };
}

PaletteColour colourPixel(int x, int y) {
  return paletteColour(static_cast<std::uint8_t>(31 * x + 7 * y),
                       static_cast<std::uint8_t>(5 * x + 53 * y),
                       static_cast<std::uint8_t>(11 * x + 29 * y + 100));
}

struct GoodCase {
  const char* file;
  PixelFormat format;
  std::size_t paletteSize;
  Pixels pixels;
};

std::vector<GoodCase> goodCases() {
  return {
      {"png/palette_1.png", PixelFormat::Indexed1, 2, palettePixels(1)},
      {"png/palette_2.png", PixelFormat::Indexed4, 16, palettePixels(2)},
      {"png/palette_4.png", PixelFormat::Indexed4, 16, palettePixels(4)},
      {"png/palette_8.png", PixelFormat::Indexed8, 256, palettePixels(8)},
      {"png/grey_1.png", PixelFormat::Indexed8, 256, greyPixels(1)},
      {"png/grey_2.png", PixelFormat::Indexed8, 256, greyPixels(2)},
      {"png/grey_4.png", PixelFormat::Indexed8, 256, greyPixels(4)},
      {"png/grey_8.png", PixelFormat::Indexed8, 256, greyPixels(8)},
      {"png/grey_16.png", PixelFormat::Indexed8, 256, greyPixels(16)},
      {"png/grey_alpha_8.png", PixelFormat::Indexed8, 256, greyPixels(8)},
      {"png/grey_alpha_16.png", PixelFormat::Indexed8, 256, greyPixels(16)},
      {"png/rgb_8.png", PixelFormat::Bgr24, 0, colourPixel},
      {"png/rgb_16.png", PixelFormat::Bgr24, 0, colourPixel},
      {"png/rgba_8.png", PixelFormat::Bgr24, 0, colourPixel},
      {"png/rgba_16.png", PixelFormat::Bgr24, 0, colourPixel},
      // Transparency is ignored: the transparent colour or entry shows as stored.
      {"png/palette_8_trns.png", PixelFormat::Indexed8, 256, palettePixels(8)},
      {"png/grey_4_trns.png", PixelFormat::Indexed8, 256, greyPixels(4)},
      {"png/rgb_8_trns.png", PixelFormat::Bgr24, 0, colourPixel},
      {"png/palette_1_interlaced.png", PixelFormat::Indexed1, 2, palettePixels(1)},
      {"png/palette_2_interlaced.png", PixelFormat::Indexed4, 16, palettePixels(2)},
      {"png/grey_4_interlaced.png", PixelFormat::Indexed8, 256, greyPixels(4)},
      {"png/rgb_16_interlaced.png", PixelFormat::Bgr24, 0, colourPixel},
      {"png/rgba_8_interlaced.png", PixelFormat::Bgr24, 0, colourPixel},
  };
}

TEST(PngReader, DecodesEveryColourTypeAndDepth) {
  for (const GoodCase& c : goodCases()) {
    SCOPED_TRACE(c.file);
    const Bitmap bitmap = decodePng(readFixture(c.file));
    ASSERT_EQ(bitmap.width(), kWidth);
    ASSERT_EQ(bitmap.height(), kHeight);
    ASSERT_EQ(bitmap.format(), c.format);
    ASSERT_EQ(bitmap.palette().size(), c.paletteSize);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(bitmap.pixelColour(x, y), c.pixels(x, y)) << "at " << x << "," << y;
  }
}

TEST(PngReader, PaletteIsPaddedWithBlack) {
  for (int depth : {1, 2, 4, 8}) {
    const std::string file = "png/palette_" + std::to_string(depth) + ".png";
    const Bitmap bitmap = decodePng(readFixture(file));
    for (unsigned i = 0; i < bitmap.palette().size(); ++i)
      EXPECT_EQ(bitmap.palette()[i], i < paletteCount(depth) ? paletteEntry(i) : 0u)
          << file << " entry " << i;
  }
}

TEST(PngReader, GreyPicturesHaveTheGreyPalette) {
  const Bitmap bitmap = decodePng(readFixture("png/grey_2.png"));
  for (unsigned i = 0; i < 256; ++i)
    EXPECT_EQ(bitmap.palette()[i], grey(i)) << i;
}

TEST(PngReader, AbsurdClaimedSizeIsRefusedBeforeDecoding) {
  std::vector<std::uint8_t> bytes = readFixture("png/rgb_8.png");
  // IHDR's width and height (bytes 16..23) become 60000; its checksum follows at 29.
  for (std::size_t at : {16u, 20u}) {
    bytes[at] = 0;
    bytes[at + 1] = 0;
    bytes[at + 2] = 0xEA;
    bytes[at + 3] = 0x60;
  }
  const uLong crc = crc32(crc32(0, nullptr, 0), bytes.data() + 12, 17);
  for (int i = 0; i < 4; ++i)
    bytes[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  EXPECT_TRUE(throwsMessage([&] { decodePng(bytes); }, "Picture is too large"));
}

// A chunk of `type` and `data`, its length and checksum as a PNG file holds them.
std::vector<std::uint8_t> pngChunk(const char* type, const std::string& data) {
  std::vector<std::uint8_t> chunk;
  const auto length = static_cast<std::uint32_t>(data.size());
  for (int i = 3; i >= 0; --i)
    chunk.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  const uLong crc =
      crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  for (int i = 3; i >= 0; --i)
    chunk.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  return chunk;
}

TEST(PngReader, ChunksOfNoUseToTheViewerArePassedOver) {
  const std::vector<std::uint8_t> plain = readFixture("png/rgb_8.png");
  std::vector<std::uint8_t> bytes(plain.begin(), plain.begin() + 33); // signature and IHDR
  for (const auto& [type, data] : std::initializer_list<std::pair<const char*, std::string>>{
           {"tEXt", std::string("Title\0Harbour", 13)},
           {"sPLT", std::string("suggested\0\x08\x01\x02\x03\x00\x00", 16)},
           {"pHYs", std::string("\0\0\x0b\x13\0\0\x0b\x13\x01", 9)},
           {"tIME", std::string("\x07\xea\x0c\x1f\x08\x00\x00", 7)}}) {
    const std::vector<std::uint8_t> chunk = pngChunk(type, data);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  bytes.insert(bytes.end(), plain.begin() + 33, plain.end());
  const Bitmap expected = decodePng(plain);
  const Bitmap read = decodePng(bytes);
  ASSERT_EQ(read.width(), expected.width());
  for (std::int32_t y = 0; y < read.height(); ++y)
    for (std::int32_t x = 0; x < read.width(); ++x)
      ASSERT_EQ(read.pixelColour(x, y), expected.pixelColour(x, y)) << x << ", " << y;
}

TEST(PngReader, EveryCutShortFileIsRefused) {
  for (const char* file : {"png/rgb_8.png", "png/palette_2_interlaced.png", "png/grey_16.png"}) {
    const std::vector<std::uint8_t> bytes = readFixture(file);
    for (std::size_t length = 0; length < bytes.size(); ++length)
      EXPECT_THROW(decodePng(std::span(bytes).first(length)), LantavueError)
          << file << " cut to " << length;
  }
}

// Every chunk of these files is covered by a checksum, so any flipped byte is caught.
TEST(PngReader, EveryFlippedByteIsRefused) {
  for (const char* file : {"png/palette_4.png", "png/rgba_8_interlaced.png"}) {
    const std::vector<std::uint8_t> good = readFixture(file);
    for (std::size_t at = 0; at < good.size(); ++at) {
      std::vector<std::uint8_t> bytes = good;
      bytes[at] ^= 0xFF;
      EXPECT_THROW(decodePng(bytes), LantavueError) << file << " flipped at " << at;
    }
  }
}

TEST(PngReader, OtherFormatsAreRefused) {
  for (const char* file : {"jpeg/colour.jpg", "gif/global.gif"})
    EXPECT_THROW(decodePng(readFixture(file)), LantavueError) << file;
}

} // namespace
} // namespace lantavue
