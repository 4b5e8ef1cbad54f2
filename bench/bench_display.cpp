// The window's display copy (toDisplayImage, reduced to a 1920 x 1080 screen): a 24-megapixel
// photograph, a huge canvas that a tiny file claims (16384 x 16384, one pixel of data, the rest
// untouched zero pages, as the GIF and RLE8 BMP readers leave it), and a 268-megapixel picture
// whose every pixel is data.

#include "bench/timing.h"
#include "core/picture/bitmap.h"

#include "window/form/display_image.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace lantavue::bench {
namespace {

const QSize kScreen(1920, 1080);

const Bitmap& photograph() {
  static const Bitmap bitmap = [] {
    Bitmap b(6000, 4000, PixelFormat::Bgr24);
    std::minstd_rand random(7);
    for (std::int32_t y = 0; y < b.height(); ++y) {
      std::uint8_t* row = b.row(y);
      for (std::int32_t x = 0; x < b.width(); ++x, row += 3) {
        row[0] = static_cast<std::uint8_t>((x + y) / 40 + random() % 16);
        row[1] = static_cast<std::uint8_t>(y / 16 + random() % 16);
        row[2] = static_cast<std::uint8_t>(x / 24 + random() % 16);
      }
    }
    return b;
  }();
  return bitmap;
}

void BM_DisplayPhotograph(benchmark::State& state) {
  photograph(); // made before timing starts
  for (auto _ : state) {
    QImage image = toDisplayImage(photograph(), kScreen);
    benchmark::DoNotOptimize(image.constBits());
  }
}

// A fresh canvas for every iteration, as each opened file gives one: its pages untouched.
void BM_DisplayHugeSparseCanvas(benchmark::State& state) {
  constexpr std::int32_t kSide = 16384;
  for (auto _ : state) {
    state.PauseTiming();
    auto canvas = std::make_unique<Bitmap>(Bitmap::zeroed(kSide, kSide, PixelFormat::Indexed8));
    canvas->palette() = {paletteColour(0, 0, 0), paletteColour(255, 255, 255)};
    canvas->row(kSide / 2)[kSide / 3] = 1;
    state.ResumeTiming();
    QImage image = toDisplayImage(*canvas, kScreen);
    benchmark::DoNotOptimize(image.constBits());
    state.PauseTiming();
    canvas.reset();
    state.ResumeTiming();
  }
}

// The largest picture a bitmap may take, every pixel data (noise over a 256-colour palette).
void BM_DisplayHugeDensePicture(benchmark::State& state) {
  constexpr std::int32_t kSide = 16384;
  Bitmap picture(kSide, kSide, PixelFormat::Indexed8);
  picture.palette().resize(256);
  for (unsigned i = 0; i < 256; ++i)
    picture.palette()[i] =
        paletteColour(std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2));
  std::minstd_rand random(11);
  for (std::int32_t y = 0; y < kSide; ++y) {
    std::uint8_t* row = picture.row(y);
    for (std::int32_t x = 0; x < kSide; ++x)
      row[x] = static_cast<std::uint8_t>(random() >> 8);
  }
  for (auto _ : state) {
    QImage image = toDisplayImage(picture, kScreen);
    benchmark::DoNotOptimize(image.constBits());
  }
}

BENCHMARK(BM_DisplayPhotograph)->Apply(wallClock)->Iterations(5);
BENCHMARK(BM_DisplayHugeSparseCanvas)->Apply(wallClock)->Iterations(3);
BENCHMARK(BM_DisplayHugeDensePicture)->Apply(wallClock)->Iterations(2);

} // namespace
} // namespace lantavue::bench
