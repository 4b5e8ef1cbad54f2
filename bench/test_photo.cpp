#include "bench/test_photo.h"

#include "tests/support/jpeg_encoder.h"

#include <random>

namespace lantavue::bench {

namespace {

std::vector<std::uint8_t> encodeTestPhoto() {
  constexpr JDIMENSION kWidth = kPhotoWidth;
  constexpr JDIMENSION kHeight = kPhotoHeight;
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

} // namespace

const std::vector<std::uint8_t>& testPhotoJpeg() {
  static const std::vector<std::uint8_t> bytes = encodeTestPhoto();
  return bytes;
}

} // namespace lantavue::bench
