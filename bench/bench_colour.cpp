// What colour management adds to opening a 24-megapixel photograph: the decode and the display
// copy of the test photo as it is (sRGB, nothing converted) and with an Adobe RGB profile
// embedded (the display copy converted to the sRGB screen), for a 1920 x 1080 and a 3840 x 2160
// screen; and the conversion alone of a display copy of either size.

#include "bench/summary.h"
#include "bench/test_photo.h"
#include "bench/timing.h"
#include "core/picture/bitmap.h"
#include "core/picture/codecs/jpeg_reader.h"
#include "core/picture/colour/display_transform.h"
#include "core/picture/pixel_pool.h"
#include "tests/support/test_profiles.h"
#include "window/form/display_image.h"

#include <benchmark/benchmark.h>

namespace lantavue::bench {
namespace {

const std::vector<std::uint8_t>& adobeRgbPhoto() {
  static const std::vector<std::uint8_t> bytes =
      test::withApp2Segments(testPhotoJpeg(), {test::iccChunk(1, 1, test::adobeRgbProfile())});
  return bytes;
}

// Read as the viewer reads a picture at the click: decoded into the memory of the one before,
// then its display copy made for the screen (sRGB: the offscreen platform publishes none).
void BM_Open(benchmark::State& state, bool adobeRgb, QSize screen) {
  const std::vector<std::uint8_t>& bytes = adobeRgb ? adobeRgbPhoto() : testPhotoJpeg();
  PixelMemoryPool pool(1);
  pool.recycle(decodeJpeg(bytes));
  for (auto _ : state) {
    Bitmap picture = decodeJpeg(bytes, &pool);
    QImage display = toDisplayImage(picture, screen, nullptr);
    benchmark::DoNotOptimize(display.constBits());
    pool.recycle(std::move(picture));
  }
}

void BM_DisplayTransform(benchmark::State& state, QSize size) {
  const SharedColourProfile adobe = ColourProfile::fromIcc(test::adobeRgbProfile());
  const std::unique_ptr<const DisplayTransform> transform =
      DisplayTransform::between(adobe.get(), nullptr);
  QImage image(size, QImage::Format_RGB32);
  image.fill(qRgb(200, 120, 40));
  for (auto _ : state) {
    transform->convert(reinterpret_cast<std::uint32_t*>(image.bits()),
                       static_cast<std::size_t>(image.width()) * image.height());
    benchmark::DoNotOptimize(image.constBits());
  }
}

const QSize kFullHd(1920, 1080);
const QSize kUltraHd(3840, 2160);

BENCHMARK_CAPTURE(BM_Open, srgb_1080, false, kFullHd)->Apply(wallClock)->Iterations(10);
BENCHMARK_CAPTURE(BM_Open, adobe_rgb_1080, true, kFullHd)->Apply(wallClock)->Iterations(10);
BENCHMARK_CAPTURE(BM_Open, srgb_2160, false, kUltraHd)->Apply(wallClock)->Iterations(10);
BENCHMARK_CAPTURE(BM_Open, adobe_rgb_2160, true, kUltraHd)->Apply(wallClock)->Iterations(10);
// The display copies those screens take of the 6000 x 4000 photo: reduced 4 and 2 times.
BENCHMARK_CAPTURE(BM_DisplayTransform, 1500x1000, QSize(1500, 1000))
    ->Apply(wallClock)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_DisplayTransform, 3000x2000, QSize(3000, 2000))
    ->Apply(wallClock)
    ->Iterations(20);

[[maybe_unused]] const bool kCompared =
    compareWith("BM_Open/adobe_rgb_1080", "BM_Open/srgb_1080", 1.1) &&
    compareWith("BM_Open/adobe_rgb_2160", "BM_Open/srgb_2160") &&
    compareWith("BM_DisplayTransform/1500x1000", "BM_Open/srgb_1080") &&
    compareWith("BM_DisplayTransform/3000x2000", "BM_Open/srgb_2160");

} // namespace
} // namespace lantavue::bench
