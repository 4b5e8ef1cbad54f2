// decodeJpeg against libjpeg used directly on the same bytes, into memory taken the same way.

#include "bench/pixel_buffer.h"
#include "bench/summary.h"
#include "bench/test_photo.h"
#include "bench/timing.h"
#include "platform/bitmap.h"
#include "platform/codecs/jpeg_reader.h"

#include <benchmark/benchmark.h>

#include <vector>

#include <jpeglib.h>

namespace lantavue::bench {
namespace {

constexpr JDIMENSION kWidth = kPhotoWidth;
constexpr JDIMENSION kHeight = kPhotoHeight;

const std::vector<std::uint8_t>& testPicture() {
  return testPhotoJpeg();
}

void BM_DecodeJpeg(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = testPicture();
  for (auto _ : state) {
    Bitmap picture = decodeJpeg(bytes);
    benchmark::DoNotOptimize(picture.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// The plain libjpeg sequence, writing B, G, R rows with the Bitmap's stride straight into the
// buffer, and handing libjpeg every row left at each call so it never waits on the caller.
void BM_BareJpegDecode(benchmark::State& state, Allocation allocation) {
  const std::vector<std::uint8_t>& bytes = testPicture();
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
    Buffer pixels = allocateBuffer(stride * cinfo.image_height, allocation);
    for (JDIMENSION y = 0; y < cinfo.image_height; ++y)
      rows[y] = pixels.get() + stride * y;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height)
      jpeg_read_scanlines(&cinfo, rows.data() + cinfo.output_scanline,
                          cinfo.output_height - cinfo.output_scanline);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels.get());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

BENCHMARK(BM_DecodeJpeg)->Apply(wallClock)->Iterations(10);
BENCHMARK_CAPTURE(BM_BareJpegDecode, huge_pages, Allocation::HugePages)
    ->Apply(wallClock)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_BareJpegDecode, plain_malloc, Allocation::Plain)
    ->Apply(wallClock)
    ->Iterations(10);

[[maybe_unused]] const bool kCompared =
    compareWith("BM_DecodeJpeg", "BM_BareJpegDecode/huge_pages", 1.2) &&
    compareWith("BM_DecodeJpeg", "BM_BareJpegDecode/plain_malloc");

} // namespace
} // namespace lantavue::bench
