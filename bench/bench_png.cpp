// decodePng against libpng used directly on the same bytes, writing into one buffer it keeps.

#include "bench/summary.h"
#include "bench/test_photo.h"
#include "bench/timing.h"
#include "core/picture/bitmap.h"
#include "core/picture/codecs/png_reader.h"
#include "core/picture/pixel_memory.h"
#include "core/picture/pixel_pool.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include <png.h>

namespace lantavue::bench {
namespace {

// The viewer decodes with its pixel pool, into the buffer of the picture that left the
// screen (see LoadAhead); `fresh_buffer` shows what a decode costs without it.
void BM_DecodePng(benchmark::State& state, bool reuseBuffer) {
  const std::vector<std::uint8_t>& bytes = testPhotoPng();
  PixelMemoryPool pool(1);
  if (reuseBuffer) // a picture already on screen, its pages backed
    pool.recycle(decodePng(std::span<const std::uint8_t>(bytes)));
  for (auto _ : state) {
    if (reuseBuffer) {
      Bitmap picture = decodePng(std::span<const std::uint8_t>(bytes), &pool);
      benchmark::DoNotOptimize(picture.data());
      pool.recycle(std::move(picture));
    } else {
      Bitmap picture = decodePng(std::span<const std::uint8_t>(bytes));
      benchmark::DoNotOptimize(picture.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kPhotoWidth * kPhotoHeight);
}

struct MemoryRead {
  const std::uint8_t* next;
  std::size_t left;
};

void readMemory(png_structp png, png_bytep out, std::size_t length) {
  auto* source = static_cast<MemoryRead*>(png_get_io_ptr(png));
  if (length > source->left)
    png_error(png, "File is cut short");
  std::memcpy(out, source->next, length);
  source->next += length;
  source->left -= length;
}

// The input is known good; a failure means the benchmark itself is broken.
[[noreturn]] void failDecoding(png_structp, png_const_charp message) {
  std::fprintf(stderr, "libpng: %s\n", message);
  std::abort();
}

// The plain libpng sequence with a memory read callback, B, G, R rows with the Bitmap's stride
// straight into one buffer taken like Bitmap takes it, made once and reused for every decode.
void BM_BarePngDecode(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = testPhotoPng();
  const std::size_t stride = Bitmap::strideFor(kPhotoWidth, PixelFormat::Bgr24);
  PixelMemory pixels = allocatePixelMemory(stride * kPhotoHeight);
  std::memset(pixels.get(), 0, stride * kPhotoHeight); // pages backed, as a reused buffer's are
  std::vector<png_bytep> rows(kPhotoHeight);
  for (int y = 0; y < kPhotoHeight; ++y)
    rows[y] = pixels.get() + stride * y;
  for (auto _ : state) {
    MemoryRead source{bytes.data(), bytes.size()};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failDecoding, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &source, readMemory);
    png_read_info(png, info);
    png_set_bgr(png);
    png_read_update_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.get());
  }
  state.SetItemsProcessed(state.iterations() * kPhotoWidth * kPhotoHeight);
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}

BENCHMARK_CAPTURE(BM_DecodePng, reused_buffer, true)->Apply(wallClock)->Iterations(10);
BENCHMARK_CAPTURE(BM_DecodePng, fresh_buffer, false)->Apply(wallClock)->Iterations(10);
BENCHMARK(BM_BarePngDecode)->Apply(wallClock)->Iterations(10);

[[maybe_unused]] const bool kCompared =
    compareWith("BM_DecodePng/reused_buffer", "BM_BarePngDecode", 1.1) &&
    compareWith("BM_DecodePng/fresh_buffer", "BM_BarePngDecode");

} // namespace
} // namespace lantavue::bench
