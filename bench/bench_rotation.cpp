// The fast quarter and half turns against a plain copy of the same bytes into fresh memory.

#include "bench/pixel_buffer.h"
#include "bench/summary.h"
#include "bench/timing.h"
#include "core/picture/bitmap.h"
#include "core/show/rotation.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace lantavue::bench {
namespace {

// Every byte written, so the source's pages are all real before timing starts.
Bitmap makeTestBitmap() {
  Bitmap bitmap(6000, 4000, PixelFormat::Bgr24);
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    std::uint8_t* row = bitmap.row(y);
    // The loop runs to the stride, not to three bytes per pixel, so padding at the end of a row
    // would be filled too. Values wrap at 256: byte 40 of row 2 gives 280 + 6 = 286, stored as 30.
    for (std::size_t i = 0; i < bitmap.stride(); ++i)
      row[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(y) * 3);
  }
  return bitmap;
}

const Bitmap& testBitmap() {
  // Built on the first call, then shared by the turns and the copies. Callers fetch it before
  // their loop, which keeps the building out of the measured time.
  static const Bitmap bitmap = makeTestBitmap();
  return bitmap;
}

void BM_Turn(benchmark::State& state, Bitmap (*turn)(const Bitmap&)) {
  const Bitmap& source = testBitmap();
  for (auto _ : state) {
    // The result is released at the end of each iteration, so taking and freeing its memory is
    // part of the time, as it is for the copy below.
    Bitmap turned = turn(source);
    benchmark::DoNotOptimize(turned.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.byteCount()));
}

void BM_CopyBytes(benchmark::State& state, Allocation allocation) {
  const Bitmap& source = testBitmap();
  for (auto _ : state) {
    Buffer copy = allocateBuffer(source.byteCount(), allocation);
    std::memcpy(copy.get(), source.data(), source.byteCount());
    benchmark::DoNotOptimize(copy.get());
    // The line above lets the pointer escape; this one makes the compiler assume the bytes behind
    // it are read, so the memcpy cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.byteCount()));
}

BENCHMARK_CAPTURE(BM_Turn, quarter_clockwise, &rotateQuarterClockwise)
    ->Apply(wallClock)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_Turn, quarter_anticlockwise, &rotateQuarterAnticlockwise)
    ->Apply(wallClock)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_Turn, half, &rotateHalf)->Apply(wallClock)->Iterations(20);
// bench_show.cpp compares against BM_CopyBytes/huge_pages by name, so a rename here has to be
// carried there.
BENCHMARK_CAPTURE(BM_CopyBytes, huge_pages, Allocation::HugePages)
    ->Apply(wallClock)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_CopyBytes, plain_malloc, Allocation::Plain)->Apply(wallClock)->Iterations(20);

[[maybe_unused]] const bool kCompared =
    compareWith("BM_Turn/quarter_clockwise", "BM_CopyBytes/huge_pages", 4.0) &&
    compareWith("BM_Turn/quarter_anticlockwise", "BM_CopyBytes/huge_pages", 4.0) &&
    compareWith("BM_Turn/half", "BM_CopyBytes/huge_pages", 4.0) &&
    compareWith("BM_CopyBytes/plain_malloc", "BM_CopyBytes/huge_pages");

} // namespace
} // namespace lantavue::bench
