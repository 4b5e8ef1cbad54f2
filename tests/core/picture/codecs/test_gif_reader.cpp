#include "core/picture/codecs/gif_reader.h"

#include "core/base/error.h"
#include "support/core_files.h"
#include "support/expect_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace lantavue {
namespace {

using lantavue::test::throwsContaining;
using lantavue::test::throwsMessage;

using test::readFixture;

// The fixtures' colour tables and patterns (tests/fixtures/make_fixtures.sh).
PaletteColour globalEntry(unsigned i) {
  return paletteColour(static_cast<std::uint8_t>(29 * i + 16),
                       static_cast<std::uint8_t>(53 * i + 40),
                       static_cast<std::uint8_t>(71 * i + 90));
}

PaletteColour localEntry(unsigned i) {
  return paletteColour(static_cast<std::uint8_t>(15 * i + 3),
                       static_cast<std::uint8_t>(200 - 9 * i),
                       static_cast<std::uint8_t>(7 * i + 60));
}

using Indices = std::function<int(int x, int y)>;

// Indices of offset.gif's 5 x 4 frame, drawn at (left, top) over background index 5.
Indices offsetFrame(int left, int top) {
  return [left, top](int x, int y) {
    const int fx = x - left, fy = y - top;
    return fx >= 0 && fx < 5 && fy >= 0 && fy < 4 ? (fx + fy) % 4 : 5;
  };
}

struct GoodCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::int32_t width;
  std::int32_t height;
  std::function<PaletteColour(unsigned)> table;
  unsigned tableSize;
  Indices indices;
};

void expectPicture(const GoodCase& c) {
  SCOPED_TRACE(c.name);
  const Bitmap bitmap = decodeGif(c.bytes);
  ASSERT_EQ(bitmap.width(), c.width);
  ASSERT_EQ(bitmap.height(), c.height);
  ASSERT_EQ(bitmap.format(), PixelFormat::Indexed8);
  ASSERT_EQ(bitmap.palette().size(), 256u);
  for (unsigned i = 0; i < 256; ++i)
    ASSERT_EQ(bitmap.palette()[i], i < c.tableSize ? c.table(i) : 0u) << "entry " << i;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      ASSERT_EQ(bitmap.row(y)[x], c.indices(x, y)) << "at " << x << "," << y;
}

TEST(GifReader, DecodesTheFirstFrameOntoTheScreen) {
  const std::vector<GoodCase> cases = {
      {"global table", readFixture("gif/global.gif"), 11, 7, globalEntry, 8,
       [](int x, int y) { return (x + 2 * y) % 8; }},
      {"local table over a global one", readFixture("gif/local.gif"), 9, 6, localEntry, 16,
       [](int x, int y) { return (2 * x + y) % 16; }},
      {"interlaced", readFixture("gif/interlaced.gif"), 10, 13, globalEntry, 16,
       [](int x, int y) { return (x + 5 * y) % 16; }},
      {"first of three frames", readFixture("gif/multiframe.gif"), 8, 8, globalEntry, 8,
       [](int x, int y) { return (x + y) % 8; }},
      {"frame at an offset over the background", readFixture("gif/offset.gif"), 12, 10, globalEntry,
       8, offsetFrame(4, 3)},
      // Index 2 is marked transparent and still shows its colour.
      {"transparent index", readFixture("gif/transparent.gif"), 6, 4, globalEntry, 8,
       [](int x, int y) { return (x + y) % 8; }},
  };
  for (const GoodCase& c : cases)
    expectPicture(c);
}

// Patched copies of the fixtures. Screen: width at 6, height at 8, background index at 11;
// offset.gif's image descriptor follows its 8-entry table at 37 (left at 38, top at 40).
TEST(GifReader, HandlesOddScreens) {
  std::vector<std::uint8_t> noScreen = readFixture("gif/global.gif");
  std::fill(noScreen.begin() + 6, noScreen.begin() + 10, 0);

  std::vector<std::uint8_t> backgroundOutOfTable = readFixture("gif/offset.gif");
  backgroundOutOfTable[11] = 200;

  std::vector<std::uint8_t> frameOverTheEdge = readFixture("gif/offset.gif");
  ASSERT_EQ(frameOverTheEdge[37], 0x2C);
  frameOverTheEdge[38] = 9;
  frameOverTheEdge[40] = 7;

  const std::vector<GoodCase> cases = {
      {"screen size zero", noScreen, 11, 7, globalEntry, 8,
       [](int x, int y) { return (x + 2 * y) % 8; }},
      {"background index past the table", backgroundOutOfTable, 12, 10, globalEntry, 8,
       [](int x, int y) { return offsetFrame(4, 3)(x, y) == 5 ? 0 : offsetFrame(4, 3)(x, y); }},
      {"frame clipped by the screen", frameOverTheEdge, 12, 10, globalEntry, 8, offsetFrame(9, 7)},
  };
  for (const GoodCase& c : cases)
    expectPicture(c);
}

void expectRefused(const std::vector<std::uint8_t>& bytes, const char* what,
                   const std::string& message = {}) {
  const auto decode = [&] { decodeGif(bytes); };
  if (message.empty())
    EXPECT_TRUE(throwsContaining(decode)) << what;
  else
    EXPECT_TRUE(throwsMessage(decode, message)) << what;
}

TEST(GifReader, RefusesFilesWithoutAPictureOrColours) {
  const std::vector<std::uint8_t> good = readFixture("gif/global.gif");

  // The screen and its table, then the trailer at once.
  std::vector<std::uint8_t> noImage(good.begin(), good.begin() + 37);
  noImage.push_back(0x3B);
  expectRefused(noImage, "no image", "GIF file holds no picture");

  // The global table flag cleared and the table taken out; the frame has none of its own.
  std::vector<std::uint8_t> noTable = good;
  noTable[10] &= 0x7F;
  noTable.erase(noTable.begin() + 13, noTable.begin() + 37);
  expectRefused(noTable, "no colour table", "GIF picture has no colour table");

  std::vector<std::uint8_t> hugeScreen = good;
  hugeScreen[6] = hugeScreen[8] = 0x60;
  hugeScreen[7] = hugeScreen[9] = 0xEA;
  expectRefused(hugeScreen, "60000 x 60000 screen", "Picture is too large");

  // A 60000 x 60000 frame on the small screen would take ages to decode if it had the data.
  std::vector<std::uint8_t> hugeFrame = good;
  hugeFrame[42] = hugeFrame[44] = 0x60;
  hugeFrame[43] = hugeFrame[45] = 0xEA;
  expectRefused(hugeFrame, "60000 x 60000 frame", "Picture is too large");

  expectRefused({}, "empty file");
  expectRefused(readFixture("png/rgb_8.png"), "PNG");
  expectRefused(readFixture("jpeg/colour.jpg"), "JPEG");
}

// The first frame ends just before the trailer byte, the last in these single-frame files;
// nothing after the frame is read, so only a cut into the frame or before it is an error.
TEST(GifReader, CutShortFilesAreRefusedUntilTheFirstFrameIsWhole) {
  for (const char* file : {"gif/global.gif", "gif/interlaced.gif", "gif/local.gif"}) {
    const std::vector<std::uint8_t> bytes = readFixture(file);
    ASSERT_EQ(bytes.back(), 0x3B);
    for (std::size_t length = 0; length + 1 < bytes.size(); ++length)
      EXPECT_THROW(decodeGif(std::span(bytes).first(length)), LantavueError)
          << file << " cut to " << length;
    EXPECT_EQ(toRgb888(decodeGif(std::span(bytes).first(bytes.size() - 1))),
              toRgb888(decodeGif(bytes)))
        << file;
  }
}

// GIF has no checksums, so a flipped byte may still decode; either way the reader must come
// back with an error or a picture.
TEST(GifReader, FlippedBytesGiveAnErrorOrAPicture) {
  for (const char* file : {"gif/global.gif", "gif/interlaced.gif", "gif/multiframe.gif"}) {
    const std::vector<std::uint8_t> good = readFixture(file);
    for (std::size_t at = 0; at < good.size(); ++at) {
      std::vector<std::uint8_t> bytes = good;
      bytes[at] ^= 0xFF;
      try {
        EXPECT_FALSE(decodeGif(bytes).isEmpty()) << file << " flipped at " << at;
      } catch (const LantavueError&) {
      }
    }
  }
}

} // namespace
} // namespace lantavue
