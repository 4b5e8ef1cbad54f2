#include "core/picture/codecs/bmp_reader.h"

#include "core/base/error.h"
#include "support/expect_error.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

using namespace lantavue;

namespace {

using lantavue::test::throwsContaining;

using Bytes = std::vector<std::uint8_t>;

void putU16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putU32(Bytes& out, std::uint32_t value) {
  putU16(out, value & 0xFFFF);
  putU16(out, value >> 16);
}

// What a test BMP holds; makeBmp lays it out as a file.
struct BmpPlan {
  std::uint32_t headerSize = 40;
  std::int32_t width = 1;
  std::int32_t height = 1; // negative: top-down
  std::uint16_t bpp = 24;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;
  std::vector<std::uint32_t> masks; // after a 40-byte header, inside longer ones
  std::vector<PaletteColour> palette;
  std::size_t gap = 0;                  // junk bytes between the palette and the pixels
  std::optional<std::uint32_t> offBits; // replaces the true pixel offset
  Bytes pixels;
};

Bytes makeBmp(const BmpPlan& plan) {
  const bool core = plan.headerSize == 12;
  const std::size_t maskBytes = plan.headerSize == 40 ? plan.masks.size() * 4 : 0;
  const std::size_t paletteBytes = plan.palette.size() * (core ? 3 : 4);
  const auto pixelsAt =
      static_cast<std::uint32_t>(14 + plan.headerSize + maskBytes + paletteBytes + plan.gap);

  Bytes out{'B', 'M'};
  putU32(out, 0); // file size, patched below
  putU32(out, 0);
  putU32(out, plan.offBits.value_or(pixelsAt));
  putU32(out, plan.headerSize);
  if (core) {
    putU16(out, static_cast<std::uint32_t>(plan.width));
    putU16(out, static_cast<std::uint32_t>(plan.height));
    putU16(out, 1);
    putU16(out, plan.bpp);
  } else {
    putU32(out, static_cast<std::uint32_t>(plan.width));
    putU32(out, static_cast<std::uint32_t>(plan.height));
    putU16(out, 1);
    putU16(out, plan.bpp);
    putU32(out, plan.compression);
    putU32(out, static_cast<std::uint32_t>(plan.pixels.size()));
    putU32(out, 2835);
    putU32(out, 2835);
    putU32(out, plan.coloursUsed);
    putU32(out, 0);
    for (const std::uint32_t mask : plan.masks)
      putU32(out, mask);
    if (plan.headerSize > 40)
      out.resize(std::max<std::size_t>(out.size(), 14 + plan.headerSize), 0);
  }
  for (const PaletteColour colour : plan.palette) {
    out.push_back(static_cast<std::uint8_t>(colour));
    out.push_back(static_cast<std::uint8_t>(colour >> 8));
    out.push_back(static_cast<std::uint8_t>(colour >> 16));
    if (!core)
      out.push_back(0);
  }
  out.insert(out.end(), plan.gap, 0xEE);
  out.insert(out.end(), plan.pixels.begin(), plan.pixels.end());
  const auto size = static_cast<std::uint32_t>(out.size());
  for (int i = 0; i < 4; ++i)
    out[2 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  return out;
}

// Rows in file order, each padded to four bytes.
Bytes rows(std::initializer_list<Bytes> fileRows) {
  Bytes out;
  for (const Bytes& row : fileRows) {
    out.insert(out.end(), row.begin(), row.end());
    out.resize((out.size() + 3) / 4 * 4, 0);
  }
  return out;
}

// A colour as the B, G, R bytes of a 24-bit pixel.
Bytes bgr(std::initializer_list<PaletteColour> colours) {
  Bytes out;
  for (const PaletteColour c : colours) {
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    out.push_back(static_cast<std::uint8_t>(c >> 16));
  }
  return out;
}

Bitmap decode(const Bytes& bytes) {
  return decodeBmp(bytes);
}

// Compares every pixel against a grid written top row first.
void expectPixels(const Bitmap& bitmap, const std::vector<std::vector<PaletteColour>>& expected) {
  ASSERT_EQ(bitmap.height(), static_cast<std::int32_t>(expected.size()));
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    ASSERT_EQ(bitmap.width(), static_cast<std::int32_t>(expected[y].size()));
    for (std::int32_t x = 0; x < bitmap.width(); ++x)
      EXPECT_EQ(bitmap.pixelColour(x, y), expected[y][x]) << "at x=" << x << " y=" << y;
  }
}

// Palette entries that name their index, and are never black, so a test can
// tell index 0 from a missing entry.
constexpr PaletteColour indexColour(unsigned index) {
  return 0x204000u + index;
}

std::vector<PaletteColour> indexPalette(unsigned count) {
  std::vector<PaletteColour> palette;
  for (unsigned i = 0; i < count; ++i)
    palette.push_back(indexColour(i));
  return palette;
}

std::vector<std::vector<PaletteColour>>
indexGrid(std::initializer_list<std::vector<unsigned>> rows) {
  std::vector<std::vector<PaletteColour>> grid;
  for (const auto& row : rows) {
    grid.emplace_back();
    for (const unsigned index : row)
      grid.back().push_back(indexColour(index));
  }
  return grid;
}

void expectError(const Bytes& bytes, const std::string& fragment) {
  EXPECT_TRUE(throwsContaining([&] { decode(bytes); }, fragment));
}

// 3 x 2, 8 bits, palette of four; the file stores the bottom row first.
BmpPlan indexed8Picture(std::uint32_t headerSize) {
  BmpPlan plan;
  plan.headerSize = headerSize;
  plan.width = 3;
  plan.height = 2;
  plan.bpp = 8;
  plan.coloursUsed = headerSize == 12 ? 0 : 4;
  plan.palette = {0x112233, 0x445566, 0x778899, 0xAABBCC};
  plan.pixels = rows({{3, 2, 1}, {0, 1, 2}});
  return plan;
}
const std::vector<std::vector<PaletteColour>> kIndexed8Expected = {{0x112233, 0x445566, 0x778899},
                                                                   {0xAABBCC, 0x778899, 0x445566}};

BmpPlan rle8Picture() {
  BmpPlan plan;
  plan.width = 6;
  plan.height = 4;
  plan.bpp = 8;
  plan.compression = 1;
  plan.palette = indexPalette(10);
  plan.pixels = {3, 5,             // bottom row: three of index 5
                 0, 3, 7, 8, 9, 0, // absolute run of three, padded
                 0, 0,             // end of line
                 0, 2, 2, 1,       // delta: two right, one up, skipping a row
                 2, 3,             // two of index 3
                 0, 0,             // end of line
                 0, 4, 1, 2, 3, 4, // absolute run of four, no padding
                 0, 1};            // end of picture
  return plan;
}

BmpPlan rle4Picture() {
  BmpPlan plan;
  plan.width = 7;
  plan.height = 3;
  plan.bpp = 4;
  plan.compression = 2;
  plan.palette = indexPalette(16);
  plan.pixels = {2, 0x12,                      // bottom row: 1 2
                 0, 5,    0x34, 0x56, 0x70, 0, // absolute run of five nibbles, padded
                 0, 0,                         // end of line
                 0, 3,    0x89, 0xA0,          // absolute run of three nibbles
                 0, 2,    1,    1,             // delta: one right, one up
                 3, 0x9A,                      // 9 10 9
                 0, 1};                        // end of picture
  return plan;
}

BmpPlan withMasks(std::uint16_t bpp, std::vector<std::uint32_t> masks) {
  BmpPlan plan;
  plan.bpp = bpp;
  plan.compression = 3;
  plan.masks = std::move(masks);
  plan.pixels = {0, 0, 0, 0};
  return plan;
}

TEST(BmpReader, Indexed1PacksFromTheHighBitAndKeepsThePalette) {
  BmpPlan plan;
  plan.width = 10;
  plan.height = 2;
  plan.bpp = 1;
  plan.palette = {0x102030, 0xA0B0C0};
  plan.pixels = rows({{0x80, 0x40}, {0x55, 0x40}}); // bottom: 1000000001, top: 0101010101
  const Bitmap bitmap = decode(makeBmp(plan));
  EXPECT_EQ(bitmap.format(), PixelFormat::Indexed1);
  EXPECT_EQ(bitmap.palette(), (std::vector<PaletteColour>{0x102030, 0xA0B0C0}));
  const PaletteColour o = 0x102030, l = 0xA0B0C0;
  expectPixels(bitmap, {{o, l, o, l, o, l, o, l, o, l}, {l, o, o, o, o, o, o, o, o, l}});
}

TEST(BmpReader, ShortPaletteIsPaddedWithBlack) {
  BmpPlan plan;
  plan.width = 3;
  plan.bpp = 4;
  plan.coloursUsed = 3;
  plan.palette = {0xFF0000, 0x00FF00, 0x0000FF};
  plan.pixels = rows({{0x21, 0x50}}); // indices 2 1 5
  const Bitmap bitmap = decode(makeBmp(plan));
  EXPECT_EQ(bitmap.format(), PixelFormat::Indexed4);
  ASSERT_EQ(bitmap.palette().size(), 16u);
  EXPECT_EQ(bitmap.palette()[2], 0x0000FFu);
  EXPECT_EQ(bitmap.palette()[3], 0u);
  EXPECT_EQ(bitmap.palette()[15], 0u);
  expectPixels(bitmap, {{0x0000FF, 0x00FF00, 0}});
}

TEST(BmpReader, EveryHeaderKindReadsTheSamePicture) {
  for (const std::uint32_t headerSize : {12u, 40u, 52u, 56u, 64u, 108u, 124u}) {
    SCOPED_TRACE("header of " + std::to_string(headerSize) + " bytes");
    const Bitmap bitmap = decode(makeBmp(indexed8Picture(headerSize)));
    EXPECT_EQ(bitmap.format(), PixelFormat::Indexed8);
    // The core header claims 256 entries; the palette ends where the pixels start.
    EXPECT_EQ(bitmap.palette().size(), 256u);
    expectPixels(bitmap, kIndexed8Expected);
  }
}

TEST(BmpReader, PixelOffsetIsTakenFromTheFileHeaderWhenSane) {
  BmpPlan spaced = indexed8Picture(40);
  spaced.gap = 6;
  expectPixels(decode(makeBmp(spaced)), kIndexed8Expected);

  BmpPlan zeroOffset = indexed8Picture(40);
  zeroOffset.offBits = 0;
  expectPixels(decode(makeBmp(zeroOffset)), kIndexed8Expected);

  BmpPlan masksThenPixels = withMasks(16, {0xF800, 0x07E0, 0x001F});
  masksThenPixels.offBits = 0;
  masksThenPixels.pixels = rows({{0x1F, 0x00}});
  expectPixels(decode(makeBmp(masksThenPixels)), {{0x0000FF}});
}

TEST(BmpReader, TopDownAndBottomUpGiveTheSameRows) {
  const PaletteColour a = 0x112233, b = 0x445566, c = 0x778899, d = 0xAABBCC, e = 0xDDEEFF,
                      f = 0x010203;
  BmpPlan bottomUp;
  bottomUp.width = 3;
  bottomUp.height = 2;
  bottomUp.pixels = rows({bgr({d, e, f}), bgr({a, b, c})});
  BmpPlan topDown = bottomUp;
  topDown.height = -2;
  topDown.pixels = rows({bgr({a, b, c}), bgr({d, e, f})});
  for (const BmpPlan& plan : {bottomUp, topDown}) {
    const Bitmap bitmap = decode(makeBmp(plan));
    EXPECT_EQ(bitmap.format(), PixelFormat::Bgr24);
    expectPixels(bitmap, {{a, b, c}, {d, e, f}});
  }
}

struct DirectColourCase {
  const char* name;
  std::uint32_t headerSize;
  std::uint16_t bpp;
  std::uint32_t compression;
  std::vector<std::uint32_t> masks;
  Bytes row;
  PixelFormat format;
  std::vector<PaletteColour> expected;
};

TEST(BmpReader, DirectColourFormatsAndMasks) {
  const std::vector<std::uint32_t> m555{0x7C00, 0x03E0, 0x001F}, m565{0xF800, 0x07E0, 0x001F},
      m888{0xFF0000, 0x00FF00, 0x0000FF};
  // 16-bit words little-endian: 7C00 03E0 001F 4210 in 5-5-5; F800 07E0 001F 8410 in 5-6-5.
  const Bytes words555{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0x42};
  const Bytes words565{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84};
  const std::vector<PaletteColour> rgbAndGrey555{0xFF0000, 0x00FF00, 0x0000FF, 0x848484};
  const std::vector<PaletteColour> rgbAndGrey565{0xFF0000, 0x00FF00, 0x0000FF, 0x848284};
  const Bytes bgrx{0x33, 0x22, 0x11, 0x00, 0xCC, 0xBB, 0xAA, 0x7F};
  const std::vector<DirectColourCase> cases = {
      {"16 bits plain is 5-5-5", 40, 16, 0, {}, words555, PixelFormat::Rgb555, rgbAndGrey555},
      {"5-5-5 masks", 40, 16, 3, m555, words555, PixelFormat::Rgb555, rgbAndGrey555},
      {"5-6-5 masks after the header", 40, 16, 3, m565, words565, PixelFormat::Rgb565,
       rgbAndGrey565},
      {"5-6-5 masks in a 56-byte header", 56, 16, 3, m565, words565, PixelFormat::Rgb565,
       rgbAndGrey565},
      {"5-6-5 masks in a V5 header", 124, 16, 3, m565, words565, PixelFormat::Rgb565,
       rgbAndGrey565},
      {"4-4-4 masks are converted",
       108,
       16,
       3,
       {0x0F00, 0x00F0, 0x000F},
       {0x00, 0x0F, 0xF0, 0x00, 0x0F, 0x00, 0x42, 0x08},
       PixelFormat::Bgr24,
       {0xFF0000, 0x00FF00, 0x0000FF, 0x884422}},
      {"32 bits plain", 40, 32, 0, {}, bgrx, PixelFormat::Bgrx32, {0x112233, 0xAABBCC}},
      {"32 bits standard masks", 40, 32, 3, m888, bgrx, PixelFormat::Bgrx32, {0x112233, 0xAABBCC}},
      {"32 bits swapped masks are converted",
       40,
       32,
       3,
       {0x0000FF, 0x00FF00, 0xFF0000},
       bgrx,
       PixelFormat::Bgr24,
       {0x332211, 0xCCBBAA}},
      {"10-10-10 masks keep the top bits",
       52,
       32,
       3,
       {0x3FF00000, 0x000FFC00, 0x000003FF},
       {0x04, 0x00, 0xF8, 0x3F},
       PixelFormat::Bgr24,
       {0xFF8001}},
  };
  for (const DirectColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    BmpPlan plan;
    plan.headerSize = c.headerSize;
    plan.width = static_cast<std::int32_t>(c.expected.size());
    plan.bpp = c.bpp;
    plan.compression = c.compression;
    plan.masks = c.masks;
    plan.pixels = rows({c.row});
    const Bitmap bitmap = decode(makeBmp(plan));
    EXPECT_EQ(bitmap.format(), c.format);
    expectPixels(bitmap, {c.expected});
  }
}

TEST(BmpReader, Rle8RunsDeltasAndAbsoluteRuns) {
  const Bitmap bitmap = decode(makeBmp(rle8Picture()));
  EXPECT_EQ(bitmap.format(), PixelFormat::Indexed8);
  expectPixels(
      bitmap,
      indexGrid({{1, 2, 3, 4, 0, 0}, {0, 0, 3, 3, 0, 0}, {0, 0, 0, 0, 0, 0}, {5, 5, 5, 7, 8, 9}}));
}

TEST(BmpReader, Rle4RunsDeltasAndAbsoluteRuns) {
  const Bitmap bitmap = decode(makeBmp(rle4Picture()));
  EXPECT_EQ(bitmap.format(), PixelFormat::Indexed4);
  expectPixels(bitmap,
               indexGrid({{0, 0, 0, 0, 9, 10, 9}, {8, 9, 10, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7}}));
}

// A header patched at one offset, for damage the builder cannot express.
Bytes patched(Bytes bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

BmpPlan rleWith(std::uint32_t compression, std::int32_t width, std::int32_t height, Bytes data) {
  BmpPlan plan;
  plan.width = width;
  plan.height = height;
  plan.bpp = compression == 1 ? 8 : 4;
  plan.compression = compression;
  plan.palette = indexPalette(16);
  plan.pixels = std::move(data);
  return plan;
}

TEST(BmpReader, DamagedInputsThrow) {
  const Bytes good = makeBmp(indexed8Picture(40));
  auto with = [](BmpPlan plan, auto change) {
    change(plan);
    return makeBmp(plan);
  };
  const BmpPlan base = indexed8Picture(40);
  const BmpPlan masked565 = withMasks(16, {0xF800, 0x07E0, 0x001F});
  const Bytes masked565File = makeBmp(masked565);
  BmpPlan topDownRle = rle8Picture();
  topDownRle.height = -topDownRle.height;
  const struct {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"no bytes", {}, "Not a BMP"},
      {"one byte", {'B'}, "Not a BMP"},
      {"PNG signature",
       {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "Not a BMP"},
      {"signature only", {'B', 'M'}, "truncated"},
      {"header size zero", patched(good, 14, 0), "header"},
      {"header size 200", patched(good, 14, 200), "header"},
      {"header past the end", Bytes(good.begin(), good.begin() + 40), "truncated"},
      {"width zero", with(base, [](BmpPlan& s) { s.width = 0; }), "size is invalid"},
      {"negative width", with(base, [](BmpPlan& s) { s.width = -3; }), "size is invalid"},
      {"height zero", with(base, [](BmpPlan& s) { s.height = 0; }), "size is invalid"},
      {"height INT_MIN", with(base, [](BmpPlan& s) { s.height = INT_MIN; }), "too large"},
      {"absurd size", with(base, [](BmpPlan& s) { s.width = s.height = 1 << 20; }), "too large"},
      {"large size, no pixels", with(base, [](BmpPlan& s) { s.width = s.height = 16000; }),
       "pixel data is truncated"},
      {"pixel data short", with(base, [](BmpPlan& s) { s.pixels.resize(4); }),
       "pixel data is truncated"},
      // A file cut short after its palette and some zeros, which are not its pixels.
      {"pixel data would start past the end",
       with(base, [](BmpPlan& s) { s.offBits = 200, s.pixels.assign(32, 0); }),
       "pixel data is truncated"},
      {"pixel data would start at the end",
       patched(good, 10, static_cast<std::uint32_t>(good.size())), "pixel data is truncated"},
      {"RLE would start past the end",
       with(rle8Picture(), [](BmpPlan& s) { s.coloursUsed = 10, s.offBits = 100000; }),
       "pixel data is truncated"},
      {"zero bits per pixel", with(base, [](BmpPlan& s) { s.bpp = 0; }), "colour depth"},
      {"2 bits per pixel", with(base, [](BmpPlan& s) { s.bpp = 2; }), "colour depth"},
      {"64 bits per pixel", with(base, [](BmpPlan& s) { s.bpp = 64; }), "colour depth"},
      {"RLE8 at 4 bits", with(base, [](BmpPlan& s) { s.bpp = 4, s.compression = 1; }),
       "compression"},
      {"RLE4 at 8 bits", with(base, [](BmpPlan& s) { s.compression = 2; }), "compression"},
      {"masks at 24 bits", with(base, [](BmpPlan& s) { s.bpp = 24, s.compression = 3; }),
       "compression"},
      {"embedded JPEG", with(base, [](BmpPlan& s) { s.compression = 4; }), "compression"},
      {"embedded PNG", with(base, [](BmpPlan& s) { s.compression = 5; }), "compression"},
      {"unknown compression", with(base, [](BmpPlan& s) { s.compression = 99; }), "compression"},
      {"top-down RLE", makeBmp(topDownRle), "compression"},
      {"OS/2 Huffman code", with(masked565, [](BmpPlan& s) { s.headerSize = 64; }), "compression"},
      {"palette past the end",
       with(base, [](BmpPlan& s) { s.coloursUsed = 200, s.pixels.clear(), s.offBits = 0; }),
       "palette"},
      {"masks past the end", Bytes(masked565File.begin(), masked565File.begin() + 60), "truncated"},
      {"masks with a hole", makeBmp(withMasks(16, {0xF0F0, 0x0F00, 0x000F})), "masks"},
      {"16-bit mask past 16 bits", makeBmp(withMasks(16, {0x1F0000, 0x07E0, 0x001F})), "masks"},
      {"all masks zero", makeBmp(withMasks(32, {0, 0, 0})), "masks"},
      {"RLE run past the row", makeBmp(rleWith(1, 4, 1, {5, 1, 0, 1})), "damaged"},
      {"RLE absolute run past the row", makeBmp(rleWith(1, 4, 1, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1})),
       "damaged"},
      {"RLE4 run past the row", makeBmp(rleWith(2, 3, 1, {4, 0x11, 0, 1})), "damaged"},
      {"RLE delta past the right edge", makeBmp(rleWith(1, 4, 2, {0, 2, 5, 0, 0, 1})), "damaged"},
      {"RLE delta past the top", makeBmp(rleWith(1, 4, 2, {0, 2, 0, 3, 0, 1})), "damaged"},
      {"RLE rows past the top", makeBmp(rleWith(1, 4, 1, {0, 0, 1, 7, 0, 1})), "damaged"},
      {"RLE without an end", makeBmp(rleWith(1, 4, 1, {2, 1})), "truncated"},
      {"RLE absolute run past the data", makeBmp(rleWith(1, 8, 1, {0, 8, 1, 2})), "truncated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectError(c.bytes, c.message);
  }
}

TEST(BmpReader, EveryPrefixOfAValidFileThrowsOrReadsTheWholePicture) {
  BmpPlan coreIndexed4;
  coreIndexed4.headerSize = 12;
  coreIndexed4.width = 5;
  coreIndexed4.height = 2;
  coreIndexed4.bpp = 4;
  coreIndexed4.palette = indexPalette(16);
  coreIndexed4.pixels = rows({{0x01, 0x23, 0x40}, {0x56, 0x78, 0x90}});
  BmpPlan rgb24;
  rgb24.width = 3;
  rgb24.height = 2;
  rgb24.pixels = rows({bgr({0x010203, 0x040506, 0x070809}), bgr({0x0A0B0C, 0x0D0E0F, 0x101112})});
  BmpPlan masks565 = withMasks(16, {0xF800, 0x07E0, 0x001F});
  masks565.headerSize = 124;
  masks565.width = 3;
  masks565.pixels = rows({{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00}});

  // Uncompressed files may lack their last row's padding; RLE needs its end marker.
  const struct {
    const char* name;
    Bytes bytes;
    std::size_t padding;
  } files[] = {
      {"8 bits", makeBmp(indexed8Picture(40)), 1},
      {"core 4 bits", makeBmp(coreIndexed4), 1},
      {"24 bits", makeBmp(rgb24), 3},
      {"5-6-5 in V5", makeBmp(masks565), 2},
      {"RLE8", makeBmp(rle8Picture()), 0},
      {"RLE4", makeBmp(rle4Picture()), 0},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const std::vector<std::uint8_t> whole = toRgb888(decode(file.bytes));
    for (std::size_t length = 0; length < file.bytes.size(); ++length) {
      const Bytes prefix(file.bytes.begin(), file.bytes.begin() + static_cast<long>(length));
      if (length < file.bytes.size() - file.padding)
        EXPECT_THROW(decode(prefix), LantavueError) << "prefix of " << length << " bytes";
      else
        EXPECT_EQ(toRgb888(decode(prefix)), whole) << "prefix of " << length << " bytes";
    }
  }
}

TEST(BmpReader, CorruptedBytesNeverEscapeAsAnythingButLantavueError) {
  for (const Bytes& file :
       {makeBmp(indexed8Picture(12)), makeBmp(rle8Picture()), makeBmp(rle4Picture()),
        makeBmp(withMasks(16, {0x0F00, 0x00F0, 0x000F}))}) {
    for (std::size_t offset = 0; offset < file.size(); ++offset) {
      for (const std::uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
        Bytes damaged = file;
        damaged[offset] = value;
        try {
          const Bitmap bitmap = decode(damaged);
          EXPECT_GT(bitmap.width(), 0);
        } catch (const LantavueError&) {
        }
      }
    }
  }
}

} // namespace
