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

namespace lantavue {
namespace {

// Smooth colour with a little texture, 8 x 8 blocks not aligned to the picture's edges.
std::vector<std::uint8_t> landscape(JDIMENSION width, JDIMENSION height,
                                    test::JpegOptions options) {
  options.quality = 90;
  return test::encodeJpeg(
      width, height, 3,
      [width, height](JDIMENSION y, std::span<JSAMPLE> row) {
        for (JDIMENSION x = 0; x < width; ++x) {
          row[3 * x] = static_cast<JSAMPLE>(40 + 180 * x / width);
          row[3 * x + 1] = static_cast<JSAMPLE>(200 - 150 * y / height + (x * y) % 7);
          row[3 * x + 2] = static_cast<JSAMPLE>(90 + 60 * ((x / 16 + y / 16) % 2));
        }
      },
      options);
}

// DC of each component in a scan of its own, then the rest: the picture is whole only once the
// third scan is read.
constexpr jpeg_scan_info kDcAComponentAtATime[] = {{1, {0}, 0, 0, 0, 0},  {1, {1}, 0, 0, 0, 0},
                                                   {1, {2}, 0, 0, 0, 0},  {1, {0}, 1, 63, 0, 0},
                                                   {1, {1}, 1, 63, 0, 0}, {1, {2}, 1, 63, 0, 0}};

// The mean of one channel over the w x h block at (x, y).
double blockMean(const Bitmap& b, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 int shift) {
  double sum = 0;
  for (std::int32_t j = y; j < y + h; ++j)
    for (std::int32_t i = x; i < x + w; ++i)
      sum += b.pixelColour(i, j) >> shift & 0xFF;
  return sum / (w * h);
}

TEST(JpegFirstScan, AProgressiveFileShowsItsWholePictureCoarselyFirst) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool fullChroma; // colour in 8 x 8 blocks too, not in 16 x 16 ones smoothed together
  } files[] = {
      {"libjpeg's progression", landscape(77, 45, {.progressive = true, .fullChroma = true}), true},
      {"colour at half resolution", landscape(77, 45, {.progressive = true}), false},
      {"DC a component at a time",
       landscape(77, 45, {.scans = kDcAComponentAtATime, .fullChroma = true}), true},
      {"the progressive fixture", readFixture("jpeg/progressive.jpg"), false},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const Bitmap whole = decodeJpeg(file.bytes);
    int calls = 0;
    MemorySource source(file.bytes);
    const Bitmap decoded = decodeJpegShowingFirstScan(source, [&](const Bitmap& first) {
      ++calls;
      ASSERT_EQ(first.width(), whole.width());
      ASSERT_EQ(first.height(), whole.height());
      ASSERT_EQ(first.format(), whole.format());
      // Only the coarse values: with colour at full resolution each whole 8 x 8 block is one
      // colour; every 16 x 16 block has about the final picture's mean.
      for (std::int32_t y = 0; file.fullChroma && y + 8 <= first.height(); y += 8)
        for (std::int32_t x = 0; x + 8 <= first.width(); x += 8)
          for (std::int32_t j = 0; j < 8; ++j)
            for (std::int32_t i = 0; i < 8; ++i)
              ASSERT_EQ(first.pixelColour(x + i, y + j), first.pixelColour(x, y))
                  << "block at " << x << ", " << y;
      for (std::int32_t y = 0; y + 16 <= first.height(); y += 16)
        for (std::int32_t x = 0; x + 16 <= first.width(); x += 16)
          for (const int shift : {0, 8, 16})
            EXPECT_NEAR(blockMean(first, x, y, 16, 16, shift),
                        blockMean(whole, x, y, 16, 16, shift), 5)
                << "block at " << x << ", " << y << ", channel at bit " << shift;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(toRgb888(decoded), toRgb888(whole)) << "the final picture is decodeJpeg's";
  }
}

TEST(JpegFirstScan, AFileOfOneScanOrOfWholeScansPerComponentHasNoFirstPicture) {
  for (const auto& bytes :
       {readFixture("jpeg/texture.jpg"), landscape(40, 24, {.scanPerComponent = true}),
        readFixture("jpeg/grey.jpg")}) {
    int calls = 0;
    MemorySource source(bytes);
    const Bitmap decoded = decodeJpegShowingFirstScan(source, [&](const Bitmap&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(toRgb888(decoded), toRgb888(decodeJpeg(bytes)));
  }
}

// Showing the first scan reads the rest as decodeJpeg does: a file cut anywhere but in its end
// marker is refused, even once its first picture was handed out, and endless scans too.
TEST(JpegFirstScan, ADamagedProgressiveFileIsRefusedAsBefore) {
  for (const auto& bytes : {landscape(45, 29, {.progressive = true}),
                            landscape(45, 29, {.scans = kDcAComponentAtATime})}) {
    const std::vector<std::uint8_t> whole = toRgb888(decodeJpeg(bytes));
    int handedOut = 0;
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      MemorySource source{std::span(bytes).first(length)};
      bool shown = false;
      const auto decode = [&] {
        return toRgb888(decodeJpegShowingFirstScan(source, [&](const Bitmap&) { shown = true; }));
      };
      if (length >= bytes.size() - 2) {
        EXPECT_EQ(decode(), whole) << "cut to " << length;
      } else {
        EXPECT_THROW(decode(), LantavueError) << "cut to " << length;
        handedOut += shown;
      }
    }
    EXPECT_GT(handedOut, 0) << "some cut files were refused after their first picture";
  }
  const std::vector<std::uint8_t> repeated = withRepeatedLastScan(600);
  MemorySource endless(repeated);
  EXPECT_TRUE(throwsMessage([&] { decodeJpegShowingFirstScan(endless, [](const Bitmap&) {}); },
                            "Cannot read JPEG picture: Too many scans"));
}

TEST(JpegFirstScan, SizeAndProgressionAreToldFromTheHeaders) {
  const std::vector<std::uint8_t> files[] = {landscape(16, 24, {.progressive = true}),
                                             landscape(40, 8, {}), readFixture("png/rgb_8.png")};
  MemorySource progressive(files[0]);
  const JpegHeader first = readJpegHeader(progressive);
  EXPECT_EQ(first.width, 16);
  EXPECT_EQ(first.height, 24);
  EXPECT_TRUE(first.progressive);
  MemorySource baseline(files[1]);
  const JpegHeader second = readJpegHeader(baseline);
  EXPECT_EQ(second.width, 40);
  EXPECT_EQ(second.height, 8);
  EXPECT_FALSE(second.progressive);
  MemorySource png(files[2]);
  EXPECT_THROW(readJpegHeader(png), LantavueError);
}

TEST(JpegReduced, EighthsCoverTheFittedRectangle) {
  const struct {
    std::int64_t width, height, fitWidth, fitHeight;
    int eighths;
  } cases[] = {
      {5120, 2880, 1920, 1080, 3}, // exactly three eighths
      {5120, 2880, 1000, 1000, 2}, // the width decides: 1000 / 5120 is over one eighth
      {5120, 2880, 640, 360, 1},   {5120, 2880, 639, 2000, 1}, {2880, 5120, 1080, 1920, 3},
      {5120, 2880, 1921, 1081, 4}, // a pixel more than three eighths give
      {100, 100, 200, 200, 8},     // smaller than the area: whole
      {100, 100, 0, 0, 8},         // no area yet
  };
  for (const auto& c : cases)
    EXPECT_EQ(jpegReductionEighths(c.width, c.height, c.fitWidth, c.fitHeight), c.eighths)
        << c.width << " x " << c.height << " in " << c.fitWidth << " x " << c.fitHeight;
}

TEST(JpegReduced, AReducedDecodeIsTheWholePictureScaledDown) {
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const std::vector<std::uint8_t> bytes =
        landscape(96, 64, {.progressive = progressive, .fullChroma = true});
    const Bitmap whole = decodeJpeg(bytes);
    const struct {
      std::int32_t fitWidth, fitHeight, width, height;
    } cases[] = {{200, 200, 96, 64}, {48, 40, 48, 32}, {12, 100, 12, 8}, {30, 30, 36, 24}};
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "fit " << c.fitWidth << " x " << c.fitHeight);
      MemorySource source(bytes);
      const ReducedJpeg reduced = decodeJpegReduced(source, c.fitWidth, c.fitHeight);
      EXPECT_EQ(reduced.storedWidth, 96);
      EXPECT_EQ(reduced.storedHeight, 64);
      ASSERT_EQ(reduced.bitmap.width(), c.width);
      ASSERT_EQ(reduced.bitmap.height(), c.height);
      ASSERT_EQ(reduced.bitmap.format(), PixelFormat::Bgr24);
      if (96 % c.width != 0)
        continue;
      // Each pixel stands for a block of the whole picture and has about its mean.
      const std::int32_t k = 96 / c.width;
      for (std::int32_t y = 0; y < c.height; ++y)
        for (std::int32_t x = 0; x < c.width; ++x)
          for (const int shift : {0, 8, 16})
            EXPECT_NEAR(reduced.bitmap.pixelColour(x, y) >> shift & 0xFF,
                        blockMean(whole, x * k, y * k, k, k, shift), 8)
                << x << ", " << y << " at bit " << shift;
    }
  }
}

TEST(JpegReduced, AFirstScanGlimpseIsTheReducedPictureCoarsely) {
  const std::vector<std::uint8_t> progressive =
      landscape(160, 96, {.progressive = true, .fullChroma = true});
  MemorySource first(progressive);
  const ReducedJpeg glimpse = decodeJpegFirstScanReduced(first, 40, 40);
  MemorySource whole(progressive);
  const ReducedJpeg reduced = decodeJpegReduced(whole, 40, 40);
  EXPECT_EQ(glimpse.storedWidth, 160);
  EXPECT_EQ(glimpse.storedHeight, 96);
  ASSERT_EQ(glimpse.bitmap.width(), 40);
  ASSERT_EQ(glimpse.bitmap.height(), 24);
  EXPECT_NE(toRgb888(glimpse.bitmap), toRgb888(reduced.bitmap)) << "only the first scan";
  for (std::int32_t y = 0; y < 24; y += 2)
    for (std::int32_t x = 0; x < 40; x += 2)
      for (const int shift : {0, 8, 16})
        EXPECT_NEAR(blockMean(glimpse.bitmap, x, y, 2, 2, shift),
                    blockMean(reduced.bitmap, x, y, 2, 2, shift), 8)
            << x << ", " << y << " at bit " << shift;

  // Reading no further, it cannot see that the rest is missing; the whole decode refuses it.
  const auto cut = std::span(progressive).first(progressive.size() * 2 / 3);
  MemorySource cutFirst(cut);
  EXPECT_EQ(decodeJpegFirstScanReduced(cutFirst, 40, 40).bitmap.width(), 40);
  MemorySource cutWhole(cut);
  EXPECT_THROW(decodeJpegReduced(cutWhole, 40, 40), LantavueError);

  // A file of one scan is read whole.
  const std::vector<std::uint8_t> baseline = landscape(160, 96, {.fullChroma = true});
  MemorySource once(baseline);
  MemorySource again(baseline);
  EXPECT_EQ(toRgb888(decodeJpegFirstScanReduced(once, 40, 40).bitmap),
            toRgb888(decodeJpegReduced(again, 40, 40).bitmap));
}

TEST(JpegFirstScan, ADecodeStopsWhenToldTo) {
  const std::vector<std::uint8_t> bytes = landscape(96, 64, {.progressive = true});
  int asked = 0;
  MemorySource all(bytes);
  EXPECT_EQ(toRgb888(decodeJpegShowingFirstScan(all, {}, nullptr, [&] { return ++asked > 0; })),
            toRgb888(decodeJpeg(bytes)));
  ASSERT_GT(asked, 2);
  const int askedInAll = asked;
  for (const int stopAt : {1, askedInAll / 2, askedInAll}) {
    int count = 0;
    MemorySource source(bytes);
    EXPECT_TRUE(throwsMessage(
        [&] { decodeJpegShowingFirstScan(source, {}, nullptr, [&] { return ++count < stopAt; }); },
        "Cannot read JPEG picture: Stopped"))
        << "stopped at " << stopAt;
  }
}

TEST(JpegReduced, ADamagedFileIsRefusedAsByTheWholeDecode) {
  for (const auto& bytes : {landscape(96, 64, {}), landscape(96, 64, {.progressive = true}),
                            readFixture("jpeg/arithmetic.jpg")}) {
    for (const std::size_t cut : {std::size_t{12}, bytes.size() / 2, bytes.size() - 12}) {
      const auto shortened = std::span(bytes).first(bytes.size() - cut);
      MemorySource source(shortened);
      EXPECT_THROW(decodeJpegReduced(source, 24, 16), LantavueError) << "cut by " << cut;
      EXPECT_THROW(decodeJpeg(shortened), LantavueError) << "cut by " << cut;
    }
  }
  const std::vector<std::uint8_t> notJpeg = readFixture("png/rgb_8.png");
  MemorySource png(notJpeg);
  EXPECT_THROW(decodeJpegReduced(png, 8, 8), LantavueError);
}

} // namespace
} // namespace lantavue
