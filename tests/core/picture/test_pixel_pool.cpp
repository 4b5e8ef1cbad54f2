#include "core/picture/bitmap.h"
#include "core/picture/codecs/picture_file.h"
#include "core/picture/pixel_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace lantavue {
namespace {

// 6 MB of pixels: past the size from which buffers are kept.
constexpr std::int32_t kWidth = 2000;
constexpr std::int32_t kHeight = 1000;

Bitmap largeBitmap(std::int32_t width = kWidth, std::int32_t height = kHeight,
                   PixelMemorySource* memory = nullptr) {
  return Bitmap(width, height, PixelFormat::Bgr24, memory);
}

TEST(PixelMemoryPool, TheNextLargeBitmapReusesTheMemoryGivenBack) {
  PixelMemoryPool pool(1);
  Bitmap shown = largeBitmap();
  const std::uint8_t* memory = shown.data();
  pool.recycle(std::move(shown));
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(pool.buffers(), 1u);
  const Bitmap next = largeBitmap(kWidth, kHeight, &pool);
  EXPECT_EQ(next.data(), memory);
  EXPECT_EQ(pool.buffers(), 0u);
}

TEST(PixelMemoryPool, GivesOnlyBuffersThatFitWithoutWaste) {
  struct Case {
    std::int32_t width, height;
    bool reused;
  };
  // The kept buffer holds 2000 x 1000 x 3 bytes.
  const Case cases[] = {
      {2000, 1000, true},  // the same size
      {1000, 2000, true},  // the same camera turned on its side
      {1900, 1000, true},  // a little smaller
      {2001, 1000, false}, // larger: it would not fit
      {1500, 1000, false}, // much smaller: a thumbnail must not pin a photograph's memory
  };
  for (const Case& c : cases) {
    PixelMemoryPool pool(1);
    Bitmap kept = largeBitmap();
    const std::uint8_t* memory = kept.data();
    pool.recycle(std::move(kept));
    const Bitmap next(c.width, c.height, PixelFormat::Bgr24, &pool);
    EXPECT_EQ(next.data() == memory, c.reused) << c.width << " x " << c.height;
  }
}

TEST(PixelMemoryPool, KeepsNoSmallBuffersAndNoMoreThanItsBound) {
  PixelMemoryPool pool(1);
  pool.recycle(Bitmap(100, 100, PixelFormat::Bgr24));
  pool.recycle(Bitmap());
  EXPECT_EQ(pool.buffers(), 0u);

  pool.recycle(largeBitmap());
  Bitmap newer = largeBitmap();
  const std::uint8_t* newest = newer.data();
  pool.recycle(std::move(newer));
  EXPECT_EQ(pool.buffers(), 1u);
  EXPECT_EQ(pool.take(std::size_t{kWidth} * 3 * kHeight).get(), newest) << "the newest is kept";

  pool.recycle(largeBitmap());
  pool.release();
  EXPECT_EQ(pool.buffers(), 0u);
}

// Only a bitmap handed the pool takes its memory, on whichever thread it is made.
TEST(PixelMemoryPool, OnlyBitmapsHandedThePoolUseIt) {
  PixelMemoryPool pool(1);
  Bitmap kept = largeBitmap();
  const std::uint8_t* memory = kept.data();
  pool.recycle(std::move(kept));
  const Bitmap outside = largeBitmap();
  EXPECT_NE(outside.data(), memory);
  EXPECT_EQ(pool.buffers(), 1u);
  const std::uint8_t* onOtherThread = nullptr;
  std::thread other([&] {
    const Bitmap b = largeBitmap(kWidth, kHeight, &pool);
    onOtherThread = b.data();
  });
  other.join();
  EXPECT_EQ(onOtherThread, memory);
  EXPECT_EQ(pool.buffers(), 0u);
}

// An uncompressed 24-bit BMP of one colour.
std::vector<std::uint8_t> plainBmp(std::uint32_t width, std::uint32_t height) {
  const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> b;
  const auto put32 = [&b](std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
      b.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  b.push_back('B');
  b.push_back('M');
  put32(54 + stride * height);
  put32(0);
  put32(54);
  put32(40);
  put32(width);
  put32(height);
  put32(1 | 24 << 16); // one plane, 24 bits
  put32(0);            // no compression
  put32(stride * height);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  b.resize(b.size() + std::size_t{stride} * height, 0x5A);
  return b;
}

// A decode handed the pool reads its pixels into the pool's buffer, over the old pixels.
TEST(PixelMemoryPool, ADecodeHandedThePoolReadsIntoItsMemory) {
  PixelMemoryPool pool(1);
  Bitmap kept = largeBitmap();
  std::memset(kept.data(), 0xAB, kept.byteCount());
  const std::uint8_t* memory = kept.data();
  pool.recycle(std::move(kept));
  const Bitmap decoded = decodePicture(plainBmp(kWidth, kHeight), PictureKind::Bmp, &pool);
  EXPECT_EQ(decoded.data(), memory);
  EXPECT_EQ(decoded.pixelColour(0, 0), 0x5A5A5Au);
  EXPECT_EQ(decoded.pixelColour(kWidth - 1, kHeight - 1), 0x5A5A5Au);
  EXPECT_EQ(pool.buffers(), 0u);
}

// An RLE8 bitmap whose data ends the picture at once: every pixel is left at index 0.
std::vector<std::uint8_t> emptyRleBmp(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> b;
  const auto put16 = [&b](std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const std::uint32_t pixelOffset = 14 + 40 + 2 * 4;
  b.push_back('B');
  b.push_back('M');
  put32(pixelOffset + 2);
  put32(0);
  put32(pixelOffset);
  put32(40);
  put32(width);
  put32(height);
  put16(1);
  put16(8);
  put32(1); // RLE8
  put32(2);
  put32(2835);
  put32(2835);
  put32(2); // two colours
  put32(0);
  put32(0x000000);
  put32(0xFFFFFF);
  b.push_back(0); // end of picture
  b.push_back(1);
  return b;
}

// Reused memory holds the old picture's bytes, so readers that leave pixels unset ask for zeroed
// memory, which never comes from the pool: the picture still reads as index 0 where its data
// ended, and the dirty buffer stays in the pool for the next picture.
TEST(PixelMemoryPool, ReadersThatLeavePixelsUnsetNeverTakeDirtyMemory) {
  PixelMemoryPool pool(1);
  Bitmap dirty(4096, 1024, PixelFormat::Indexed8);
  std::memset(dirty.data(), 0xAB, dirty.byteCount());
  const std::uint8_t* memory = dirty.data();
  pool.recycle(std::move(dirty));

  const Bitmap decoded = decodePicture(emptyRleBmp(4096, 1024), PictureKind::Bmp, &pool);
  EXPECT_NE(decoded.data(), memory);
  EXPECT_EQ(pool.take(4096 * 1024).get(), memory);
  for (std::int32_t y = 0; y < decoded.height(); y += 97)
    for (std::int32_t x = 0; x < decoded.width(); x += 89)
      ASSERT_EQ(decoded.row(y)[x], 0) << x << ", " << y;
}

} // namespace
} // namespace lantavue
