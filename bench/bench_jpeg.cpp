// decodeJpeg against libjpeg used directly on the same bytes, into memory taken the same way.

#include "bench/pixel_buffer.h"
#include "bench/summary.h"
#include "bench/test_photo.h"
#include "bench/timing.h"
#include "core/picture/bitmap.h"
#include "core/picture/codecs/jpeg_reader.h"
#include "core/picture/pixel_pool.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace lantavue::bench {
namespace {

constexpr JDIMENSION kWidth = kPhotoWidth;
constexpr JDIMENSION kHeight = kPhotoHeight;

const std::vector<std::uint8_t>& testPicture() {
  return testPhotoJpeg();
}

// The viewer decodes with its pixel pool, into the buffer of the picture that left the
// screen (see LoadAhead); `fresh_buffer` is a first picture, into memory taken as Bitmap takes it.
void BM_DecodeJpeg(benchmark::State& state, bool reuseBuffer) {
  const std::vector<std::uint8_t>& bytes = testPicture();
  PixelMemoryPool pool(1);
  if (reuseBuffer) // a picture already on screen, its pages backed
    pool.recycle(decodeJpeg(bytes));
  for (auto _ : state) {
    if (reuseBuffer) {
      Bitmap picture = decodeJpeg(bytes, &pool);
      benchmark::DoNotOptimize(picture.data());
      pool.recycle(std::move(picture));
    } else {
      Bitmap picture = decodeJpeg(bytes);
      benchmark::DoNotOptimize(picture.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// The plain libjpeg sequence, writing B, G, R rows with the Bitmap's stride straight into the
// buffer, and handing libjpeg every row left at each call so it never waits on the caller. The
// buffer is fresh for each decode, or (`reused_buffer`) one whose pages are backed, kept for all.
void BM_BareJpegDecode(benchmark::State& state, Allocation allocation, bool reuseBuffer) {
  const std::vector<std::uint8_t>& bytes = testPicture();
  const std::size_t pictureBytes =
      Bitmap::strideFor(static_cast<std::int32_t>(kWidth), PixelFormat::Bgr24) * kHeight;
  Buffer kept;
  if (reuseBuffer) {
    kept = allocateBuffer(pictureBytes, allocation);
    std::memset(kept.get(), 0, pictureBytes);
  }
  std::vector<JSAMPROW> rows(kHeight);
  for (auto _ : state) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGR;
    const std::size_t stride =
        Bitmap::strideFor(static_cast<std::int32_t>(cinfo.image_width), PixelFormat::Bgr24);
    Buffer fresh;
    std::uint8_t* const pixels =
        reuseBuffer ? kept.get() : (fresh = allocateBuffer(pictureBytes, allocation)).get();
    for (JDIMENSION y = 0; y < cinfo.image_height; ++y)
      rows[y] = pixels + stride * y;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height)
      jpeg_read_scanlines(&cinfo, rows.data() + cinfo.output_scanline,
                          cinfo.output_height - cinfo.output_scanline);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

BENCHMARK_CAPTURE(BM_DecodeJpeg, reused_buffer, true)->Apply(wallClock)->Iterations(10);
BENCHMARK_CAPTURE(BM_DecodeJpeg, fresh_buffer, false)->Apply(wallClock)->Iterations(10);
BENCHMARK_CAPTURE(BM_BareJpegDecode, reused_buffer, Allocation::HugePages, true)
    ->Apply(wallClock)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_BareJpegDecode, huge_pages, Allocation::HugePages, false)
    ->Apply(wallClock)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_BareJpegDecode, plain_malloc, Allocation::Plain, false)
    ->Apply(wallClock)
    ->Iterations(10);

[[maybe_unused]] const bool kCompared =
    compareWith("BM_DecodeJpeg/reused_buffer", "BM_BareJpegDecode/reused_buffer", 1.1) &&
    compareWith("BM_DecodeJpeg/fresh_buffer", "BM_BareJpegDecode/huge_pages") &&
    compareWith("BM_DecodeJpeg/fresh_buffer", "BM_BareJpegDecode/plain_malloc");

} // namespace
} // namespace lantavue::bench
