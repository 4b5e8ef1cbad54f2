#include "core/picture/codecs/jpeg_reader.h"

#include "core/base/error.h"
#include "support/core_files.h"
#include "support/expect_error.h"
#include "support/jpeg_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace lantavue {
namespace {

using lantavue::test::throwsMessage;

using test::readFixture;

using Rgb = std::array<int, 3>;
using Quadrants = std::array<Rgb, 4>;

// The fixtures are four solid quadrants split at x = 16 and y = 16
// (tests/fixtures/make_fixtures.sh).
constexpr Quadrants kColours = {{{200, 30, 40}, {30, 180, 60}, {40, 60, 200}, {230, 220, 50}}};
constexpr Quadrants kGreys = {
    {{0x20, 0x20, 0x20}, {0x60, 0x60, 0x60}, {0xA0, 0xA0, 0xA0}, {0xE0, 0xE0, 0xE0}}};

// The CMYK fixtures' inks (none, cyan, red, a mix with black) as the colours they print.
Quadrants inkColours() {
  constexpr std::array<std::array<int, 4>, 4> inks = {
      {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 255, 0}, {64, 128, 0, 64}}};
  Quadrants colours{};
  for (int q = 0; q < 4; ++q)
    for (int c = 0; c < 3; ++c)
      colours[q][c] = (255 - inks[q][c]) * (255 - inks[q][3]) / 255;
  return colours;
}

struct GoodCase {
  const char* file;
  std::int32_t width;
  std::int32_t height;
  PixelFormat format;
  Quadrants colours;
};

TEST(JpegReader, DecodesEveryColourLayoutAndCoding) {
  const GoodCase cases[] = {
      {"jpeg/colour.jpg", 38, 22, PixelFormat::Bgr24, kColours},
      {"jpeg/progressive.jpg", 38, 22, PixelFormat::Bgr24, kColours},
      {"jpeg/arithmetic.jpg", 38, 22, PixelFormat::Bgr24, kColours},
      {"jpeg/grey.jpg", 38, 22, PixelFormat::Indexed8, kGreys},
      {"jpeg/cmyk_adobe.jpg", 32, 32, PixelFormat::Bgr24, inkColours()},
      {"jpeg/ycck_adobe.jpg", 32, 32, PixelFormat::Bgr24, inkColours()},
      {"jpeg/cmyk_plain.jpg", 32, 32, PixelFormat::Bgr24, inkColours()},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.file);
    const Bitmap bitmap = decodeJpeg(readFixture(c.file));
    ASSERT_EQ(bitmap.width(), c.width);
    ASSERT_EQ(bitmap.height(), c.height);
    ASSERT_EQ(bitmap.format(), c.format);
    // Centres of the quadrants, away from the blocks' edges where the coding rings.
    const std::int32_t probes[4][2] = {
        {8, 8}, {c.width - 6, 8}, {8, c.height - 3}, {c.width - 6, c.height - 3}};
    for (int q = 0; q < 4; ++q) {
      const PaletteColour got = bitmap.pixelColour(probes[q][0], probes[q][1]);
      const Rgb channels = {int(got >> 16 & 0xFF), int(got >> 8 & 0xFF), int(got & 0xFF)};
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(channels[i], c.colours[q][i], 6) << "quadrant " << q << " channel " << i;
    }
  }
}

TEST(JpegReader, GreyPictureHasTheGreyPalette) {
  const Bitmap bitmap = decodeJpeg(readFixture("jpeg/grey.jpg"));
  ASSERT_EQ(bitmap.palette().size(), 256u);
  for (unsigned i = 0; i < 256; ++i)
    EXPECT_EQ(bitmap.palette()[i], i << 16 | i << 8 | i) << i;
}

// libjpeg's own decode with its defaults, as R, G, B (or grey) rows without padding.
std::vector<std::uint8_t> bareDecode(const std::vector<std::uint8_t>& bytes) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  const std::size_t rowBytes = std::size_t{cinfo.output_width} * cinfo.output_components;
  std::vector<std::uint8_t> pixels(rowBytes * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels.data() + rowBytes * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

TEST(JpegReader, PixelsMatchLibjpegsOwnDecode) {
  for (const char* file :
       {"jpeg/texture.jpg", "jpeg/progressive.jpg", "jpeg/arithmetic.jpg", "jpeg/grey.jpg"}) {
    const std::vector<std::uint8_t> bytes = readFixture(file);
    const std::vector<std::uint8_t> expected = bareDecode(bytes);
    const Bitmap bitmap = decodeJpeg(bytes);
    std::vector<std::uint8_t> got = toRgb888(bitmap);
    if (bitmap.format() == PixelFormat::Indexed8) {
      // Grey: one byte per pixel from libjpeg, three equal ones from toRgb888.
      std::vector<std::uint8_t> grey;
      for (std::size_t i = 0; i < got.size(); i += 3)
        grey.push_back(got[i]);
      got = grey;
    }
    EXPECT_EQ(got, expected) << file;
  }
}

// Offset of the frame header's height field (SOF0..SOF15 but DHT, JPG and DAC), found by
// walking the marker segments from the start of the file.
std::size_t frameSizeOffset(const std::vector<std::uint8_t>& bytes) {
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    const std::uint8_t marker = bytes[at + 1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return at + 5;
    at += 2 + (bytes[at + 2] << 8 | bytes[at + 3]);
  }
  ADD_FAILURE() << "no frame header";
  return 0;
}

TEST(JpegReader, AbsurdClaimedSizeIsRefusedBeforeDecoding) {
  for (const char* file : {"jpeg/colour.jpg", "jpeg/progressive.jpg", "jpeg/cmyk_adobe.jpg"}) {
    std::vector<std::uint8_t> bytes = readFixture(file);
    const std::size_t at = frameSizeOffset(bytes);
    // 60000 x 60000
    bytes[at] = bytes[at + 2] = 0xEA;
    bytes[at + 1] = bytes[at + 3] = 0x60;
    EXPECT_TRUE(throwsMessage([&] { decodeJpeg(bytes); }, "Picture is too large")) << file;
  }
}

// A solid grey picture, Huffman coded with tables fitted to it: two bits a block, about as
// little as that coding can spend.
std::vector<std::uint8_t> solidGrey(JDIMENSION width, JDIMENSION height) {
  return test::encodeJpeg(width, height, 1,
                          [](JDIMENSION, std::span<JSAMPLE> row) { std::ranges::fill(row, 0x80); },
                          {.optimizeCoding = true});
}

// A picture of more 8x8 blocks than its file has bits cannot be Huffman coded: it is refused
// rather than painted from nothing for seconds, while the sparest real coding still decodes.
TEST(JpegReader, SizeTheDataCannotHoldIsRefused) {
  EXPECT_EQ(decodeJpeg(solidGrey(4096, 2048)).width(), 4096);
  for (const char* file : {"jpeg/colour.jpg", "jpeg/progressive.jpg", "jpeg/arithmetic.jpg"}) {
    std::vector<std::uint8_t> bytes = readFixture(file);
    const std::size_t at = frameSizeOffset(bytes);
    // 16384 x 16384, a size a bitmap may take
    bytes[at] = bytes[at + 2] = 0x40;
    bytes[at + 1] = bytes[at + 3] = 0x00;
    EXPECT_TRUE(throwsMessage([&] { decodeJpeg(bytes); },
                              "Cannot read JPEG picture: Picture data stops early"))
        << file;
  }
}

// The progressive fixture with its last scan repeated: libjpeg takes each repeat as one more
// refinement of the picture, so without a limit a small file can cost a pass per repeat.
std::vector<std::uint8_t> withRepeatedLastScan(int repeats) {
  const std::vector<std::uint8_t> bytes = readFixture("jpeg/progressive.jpg");
  std::size_t lastScan = bytes.size() - 2;
  while (lastScan > 0 && !(bytes[lastScan] == 0xFF && bytes[lastScan + 1] == 0xDA))
    --lastScan;
  std::vector<std::uint8_t> out(bytes.begin(), bytes.end() - 2);
  for (int i = 0; i < repeats; ++i)
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(lastScan), bytes.end() - 2);
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

TEST(JpegReader, EndlessScansAreRefused) {
  EXPECT_EQ(decodeJpeg(withRepeatedLastScan(3)).width(), 38);
  EXPECT_TRUE(throwsMessage([] { decodeJpeg(withRepeatedLastScan(600)); },
                            "Cannot read JPEG picture: Too many scans"));
}

// A picture with detail in every block and every component, so that each scan holds data.
std::vector<std::uint8_t> textured(test::JpegOptions options) {
  return test::encodeJpeg(
      45, 29, 3,
      [](JDIMENSION y, std::span<JSAMPLE> row) {
        for (std::size_t i = 0; i < row.size(); ++i) {
          const std::size_t x = i / 3, c = i % 3;
          row[i] = static_cast<JSAMPLE>(((x * x + 3 * y) * (c + 1) + 40 * c) % 256);
        }
      },
      options);
}

// A file whose picture data is whole but whose end marker (FF D9) is lost, in part or in full,
// shows as the whole file does; one cut anywhere before, in its headers, inside a scan or between
// two scans of a progressive file, is refused. Arithmetic coding stuffs zeros past a marker as
// its rule, so there a lost end cannot be told from lost data, and every cut is refused.
TEST(JpegReader, OnlyALostEndMarkerIsForgiven) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool forgiven;
  } files[] = {
      {"baseline", readFixture("jpeg/texture.jpg"), true},
      {"progressive", readFixture("jpeg/progressive.jpg"), true},
      {"progressive, textured", textured({.progressive = true}), true},
      {"a scan per component", textured({.scanPerComponent = true}), true},
      {"restart markers", textured({.restartRows = 1}), true},
      {"grey", readFixture("jpeg/grey.jpg"), true},
      {"CMYK", readFixture("jpeg/cmyk_adobe.jpg"), true},
      {"arithmetic", readFixture("jpeg/arithmetic.jpg"), false},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const std::vector<std::uint8_t> whole = toRgb888(decodeJpeg(file.bytes));
    ASSERT_TRUE(file.bytes.size() > 2 && file.bytes[file.bytes.size() - 2] == 0xFF &&
                file.bytes.back() == 0xD9);
    for (std::size_t length = 0; length < file.bytes.size(); ++length) {
      const auto cut = std::span(file.bytes).first(length);
      if (file.forgiven && length >= file.bytes.size() - 2)
        EXPECT_EQ(toRgb888(decodeJpeg(cut)), whole) << "cut to " << length;
      else
        EXPECT_THROW(decodeJpeg(cut), LantavueError) << "cut to " << length;
    }
  }
}

// Cut inside the last scan, the picture data is refused as ending early, baseline or not.
TEST(JpegReader, DataCutShortSaysSo) {
  for (const char* file : {"jpeg/texture.jpg", "jpeg/progressive.jpg"}) {
    const std::vector<std::uint8_t> bytes = readFixture(file);
    EXPECT_TRUE(throwsMessage([&] { decodeJpeg(std::span(bytes).first(bytes.size() - 12)); },
                              "Cannot read JPEG picture: Premature end of JPEG file"))
        << file;
  }
}

TEST(JpegReader, OtherFormatsAreRefused) {
  for (const char* file : {"png/rgb_8.png", "gif/global.gif", "png/palette_1.png"})
    EXPECT_THROW(decodeJpeg(readFixture(file)), LantavueError) << file;
}

// No checksums guard JPEG data, so a flipped byte may still decode; either way the reader
// must come back with an error or with a picture of the size the header gives.
TEST(JpegReader, FlippedBytesGiveAnErrorOrAPicture) {
  for (const char* file : {"jpeg/colour.jpg", "jpeg/progressive.jpg", "jpeg/ycck_adobe.jpg"}) {
    const std::vector<std::uint8_t> good = readFixture(file);
    for (std::size_t at = 0; at < good.size(); ++at) {
      std::vector<std::uint8_t> bytes = good;
      bytes[at] ^= 0xFF;
      try {
        const Bitmap bitmap = decodeJpeg(bytes);
        EXPECT_FALSE(bitmap.isEmpty()) << file << " flipped at " << at;
      } catch (const LantavueError&) {
      }
    }
  }
}

} // namespace
} // namespace lantavue
