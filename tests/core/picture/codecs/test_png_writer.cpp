#include "core/base/error.h"
#include "core/picture/codecs/png_reader.h"
#include "core/picture/codecs/png_writer.h"
#include "support/test_bitmaps.h"

#include <gtest/gtest.h>

#include <string>
#include <zlib.h>

namespace lantavue {
namespace {

using test::describe;
using test::kAllPixelFormats;

struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

std::uint32_t be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// The file's chunks, checked for a whole structure and correct CRCs.
std::vector<Chunk> chunksOf(const std::vector<std::uint8_t>& file) {
  std::vector<Chunk> chunks;
  std::size_t at = 8;
  while (at + 12 <= file.size()) {
    const std::uint32_t length = be32(&file[at]);
    EXPECT_LE(at + 12 + length, file.size());
    if (at + 12 + length > file.size())
      break;
    const std::uint8_t* type = &file[at + 4];
    EXPECT_EQ(be32(type + 4 + length), crc32(0, type, 4 + length)) << "CRC of chunk at " << at;
    chunks.push_back({std::string(type, type + 4), {type + 4, type + 4 + length}});
    at += 12 + length;
  }
  EXPECT_EQ(at, file.size());
  return chunks;
}

TEST(PngWriter, EveryPixelFormatReadsBackPixelForPixel) {
  std::mt19937 random(17);
  const std::pair<std::int32_t, std::int32_t> sizes[] = {{1, 1}, {3, 2}, {9, 7}, {40, 3}};
  for (PixelFormat format : kAllPixelFormats) {
    for (const auto& [w, h] : sizes) {
      for (std::size_t paletteSize : {std::size_t{0}, std::size_t{2}}) {
        const Bitmap source = test::randomBitmap(w, h, format, random, paletteSize);
        SCOPED_TRACE(describe(source) + ", palette " + std::to_string(paletteSize));
        const Bitmap read = decodePng(encodePng(source));
        EXPECT_EQ(read.format(), isIndexed(format) ? format : PixelFormat::Bgr24);
        test::expectSameColours(read, source);
      }
    }
  }
}

TEST(PngWriter, ChunksFollowTheWriterSettings) {
  struct Case {
    PixelFormat format;
    int depth, colourType, paletteEntries;
  };
  const Case cases[] = {{PixelFormat::Indexed1, 1, 3, 2},   {PixelFormat::Indexed4, 4, 3, 16},
                        {PixelFormat::Indexed8, 8, 3, 256}, {PixelFormat::Rgb555, 8, 2, 0},
                        {PixelFormat::Rgb565, 8, 2, 0},     {PixelFormat::Bgr24, 8, 2, 0},
                        {PixelFormat::Bgrx32, 8, 2, 0}};
  std::mt19937 random(23);
  for (const Case& c : cases) {
    const Bitmap source = test::randomBitmap(301, 250, c.format, random);
    SCOPED_TRACE(describe(source));
    const std::vector<std::uint8_t> file = encodePng(source);
    const std::vector<Chunk> chunks = chunksOf(file);
    ASSERT_FALSE(chunks.empty());
    ASSERT_EQ(chunks.front().type, "IHDR");
    const std::vector<std::uint8_t>& ihdr = chunks.front().data;
    EXPECT_EQ(be32(&ihdr[0]), 301u);
    EXPECT_EQ(be32(&ihdr[4]), 250u);
    EXPECT_EQ(ihdr[8], c.depth);
    EXPECT_EQ(ihdr[9], c.colourType);
    EXPECT_EQ(ihdr[12], 0) << "no interlacing";
    EXPECT_EQ(chunks.back().type, "IEND");

    std::vector<std::uint8_t> compressed;
    int idats = 0;
    for (const Chunk& chunk : chunks) {
      EXPECT_NE(chunk.type, "tRNS");
      if (chunk.type == "PLTE")
        EXPECT_EQ(chunk.data.size(), 3u * c.paletteEntries);
      if (chunk.type == "IDAT") {
        ++idats;
        EXPECT_LE(chunk.data.size(), 65535u);
        compressed.insert(compressed.end(), chunk.data.begin(), chunk.data.end());
      }
    }
    const std::size_t rowBytes = (301u * (c.colourType == 3 ? c.depth : 24) + 7) / 8;
    if ((rowBytes + 1) * 250 > 70000)
      EXPECT_GT(idats, 1) << "random pixels do not compress, so they need several chunks";
    // zlib's header names level 7 to 9 as "maximum compression" (FLEVEL 3).
    ASSERT_GE(compressed.size(), 2u);
    EXPECT_EQ(compressed[1] >> 6, 3);

    std::vector<std::uint8_t> raw((rowBytes + 1) * 250);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    ASSERT_EQ(
        uncompress(raw.data(), &rawSize, compressed.data(), static_cast<uLong>(compressed.size())),
        Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (std::size_t row = 0; row < 250; ++row)
      ASSERT_EQ(raw[row * (rowBytes + 1)], 1) << "filter of row " << row << " is Sub";
  }
}

TEST(PngWriter, WideAndThinPicturesReadBack) {
  std::mt19937 random(29);
  for (const auto& [w, h] : {std::pair{30000, 20}, std::pair{1, 1}}) {
    const Bitmap source = test::randomBitmap(w, h, PixelFormat::Bgr24, random);
    test::expectSameColours(decodePng(encodePng(source)), source);
  }
}

TEST(PngWriter, EmptyPictureIsRefused) {
  EXPECT_THROW(encodePng(Bitmap()), LantavueError);
}

} // namespace
} // namespace lantavue
