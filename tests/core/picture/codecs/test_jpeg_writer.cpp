#include "core/base/error.h"
#include "core/picture/codecs/jpeg_reader.h"
#include "core/picture/codecs/jpeg_writer.h"
#include "support/test_bitmaps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace lantavue {
namespace {

using test::describe;

// The same picture in another pixel format, through its colours; indexed formats get a palette
// of the colours they are given, so the picture stays the same.
Bitmap inFormat(const Bitmap& source, PixelFormat format) {
  Bitmap out(source.width(), source.height(), format);
  out.fillZero();
  for (std::int32_t y = 0; y < source.height(); ++y) {
    std::uint8_t* row = out.row(y);
    for (std::int32_t x = 0; x < source.width(); ++x) {
      const PaletteColour c = source.pixelColour(x, y);
      const unsigned r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
      switch (format) {
      case PixelFormat::Indexed8: {
        // Grey, so 256 entries hold the picture.
        const unsigned grey = (r + g + b) / 3;
        row[x] = static_cast<std::uint8_t>(grey);
        break;
      }
      case PixelFormat::Rgb555: {
        const unsigned v = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        row[2 * x] = static_cast<std::uint8_t>(v);
        row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        break;
      }
      case PixelFormat::Bgrx32:
        row[4 * x] = static_cast<std::uint8_t>(b);
        row[4 * x + 1] = static_cast<std::uint8_t>(g);
        row[4 * x + 2] = static_cast<std::uint8_t>(r);
        break;
      default:
        row[3 * x] = static_cast<std::uint8_t>(b);
        row[3 * x + 1] = static_cast<std::uint8_t>(g);
        row[3 * x + 2] = static_cast<std::uint8_t>(r);
      }
    }
  }
  if (format == PixelFormat::Indexed8) {
    for (unsigned i = 0; i < 256; ++i)
      out.palette().push_back(paletteColour(static_cast<std::uint8_t>(i),
                                            static_cast<std::uint8_t>(i),
                                            static_cast<std::uint8_t>(i)));
  }
  return out;
}

TEST(JpegWriter, ReadsBackInColourWithinJpegError) {
  const Bitmap smooth = test::smoothBitmap(67, 41);
  for (PixelFormat format :
       {PixelFormat::Indexed8, PixelFormat::Rgb555, PixelFormat::Bgr24, PixelFormat::Bgrx32}) {
    const Bitmap source = inFormat(smooth, format);
    SCOPED_TRACE(describe(source));
    const Bitmap read = decodeJpeg(encodeJpeg(source));
    ASSERT_EQ(read.format(), PixelFormat::Bgr24) << "a colour JPEG, also from a grey palette";
    ASSERT_EQ(read.width(), source.width());
    ASSERT_EQ(read.height(), source.height());
    long long total = 0;
    int worst = 0;
    for (std::int32_t y = 0; y < source.height(); ++y) {
      for (std::int32_t x = 0; x < source.width(); ++x) {
        const PaletteColour a = read.pixelColour(x, y), b = source.pixelColour(x, y);
        for (int shift : {0, 8, 16}) {
          const int d =
              std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255));
          total += d;
          worst = std::max(worst, d);
        }
      }
    }
    EXPECT_LT(static_cast<double>(total) / (3.0 * source.width() * source.height()), 2.0);
    EXPECT_LT(worst, 24);
  }
}

// libjpeg's own tables for quality 90 held to baseline limits.
std::vector<UINT16> referenceTable(int index) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  cinfo.in_color_space = JCS_RGB;
  cinfo.input_components = 3;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  std::vector<UINT16> table(cinfo.quant_tbl_ptrs[index]->quantval,
                            cinfo.quant_tbl_ptrs[index]->quantval + DCTSIZE2);
  jpeg_destroy_compress(&cinfo);
  return table;
}

TEST(JpegWriter, FileIsSequentialColourWithQuality90Tables) {
  const std::vector<std::uint8_t> file = encodeJpeg(test::smoothBitmap(40, 30));
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
  EXPECT_FALSE(cinfo.progressive_mode);
  EXPECT_TRUE(cinfo.saw_JFIF_marker);
  EXPECT_EQ(cinfo.num_components, 3);
  EXPECT_EQ(cinfo.jpeg_color_space, JCS_YCbCr);
  for (int t = 0; t < 2; ++t) {
    ASSERT_NE(cinfo.quant_tbl_ptrs[t], nullptr);
    const std::vector<UINT16> table(cinfo.quant_tbl_ptrs[t]->quantval,
                                    cinfo.quant_tbl_ptrs[t]->quantval + DCTSIZE2);
    EXPECT_EQ(table, referenceTable(t)) << "table " << t;
    for (UINT16 q : table)
      EXPECT_LE(q, 255) << "baseline";
  }
  jpeg_destroy_decompress(&cinfo);
}

TEST(JpegWriter, OddSizesReadBack) {
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{30000, 20}, std::pair{3, 1000}}) {
    const Bitmap read = decodeJpeg(encodeJpeg(test::smoothBitmap(w, h)));
    EXPECT_EQ(read.width(), w);
    EXPECT_EQ(read.height(), h);
  }
}

TEST(JpegWriter, EmptyOrOversizedPictureIsRefused) {
  EXPECT_THROW(encodeJpeg(Bitmap()), LantavueError);
  EXPECT_THROW(encodeJpeg(Bitmap(70000, 1, PixelFormat::Bgr24)), LantavueError);
}

} // namespace
} // namespace lantavue
