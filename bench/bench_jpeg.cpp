// decodeJpeg against libjpeg used directly on the same bytes, into memory taken the same way.

#include "bench/pixel_buffer.h"
#include "bench/summary.h"
#include "bench/timing.h"
#include "platform/bitmap.h"
#include "platform/codecs/jpeg_reader.h"
#include "tests/support/jpeg_encoder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include <jpeglib.h>

namespace lantavue::bench {
namespace {

constexpr JDIMENSION kWidth = 6000;
constexpr JDIMENSION kHeight = 4000;

// Gradients with a little noise on top, so every block has detail to code, as in a photograph.
std::vector<std::uint8_t> encodeTestPicture() {
  std::minstd_rand random(2024);
  const auto shade = [&random](unsigned base) {
    const int value = static_cast<int>(base) + static_cast<int>(random() % 17) - 8;
    return static_cast<JSAMPLE>(value < 0 ? 0 : value > 255 ? 255 : value);
  };
  return test::encodeJpeg(kWidth, kHeight, 3,
                          [&](JDIMENSION y, std::span<JSAMPLE> line) {
                            for (JDIMENSION x = 0; x < kWidth; ++x) {
                              line[3 * x] = shade(x * 255 / (kWidth - 1));
                              line[3 * x + 1] = shade(y * 255 / (kHeight - 1));
                              line[3 * x + 2] = shade((x + y) * 255 / (kWidth + kHeight - 2));
                            }
                          },
                          {.quality = 90});
}

const std::vector<std::uint8_t>& testPicture() {
  static const std::vector<std::uint8_t> bytes = encodeTestPicture();
  return bytes;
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
