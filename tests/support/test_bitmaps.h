#pragma once

// Bitmaps for the codec tests: random pixels in any format, and a smooth picture that lossy
// codecs can be held to. Header-only and free of Qt.

#include "core/picture/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lantavue::test {

// The palette entry nearest to a colour, the lowest index on a tie, by looking at every entry.
inline std::size_t nearestByBruteForce(const std::vector<PaletteColour>& palette,
                                       PaletteColour colour) {
  std::size_t best = 0;
  int bestDistance = 1 << 30;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    int distance = 0;
    for (int shift : {0, 8, 16}) {
      const int d =
          static_cast<int>(palette[i] >> shift & 255) - static_cast<int>(colour >> shift & 255);
      distance += d * d;
    }
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

inline constexpr PixelFormat kAllPixelFormats[] = {
    PixelFormat::Indexed1, PixelFormat::Indexed4, PixelFormat::Indexed8, PixelFormat::Rgb555,
    PixelFormat::Rgb565,   PixelFormat::Bgr24,    PixelFormat::Bgrx32};

inline std::string describe(const Bitmap& bitmap) {
  return std::to_string(bitmap.bitsPerPixel()) + " bpp, " + std::to_string(bitmap.width()) + " x " +
         std::to_string(bitmap.height());
}

// Random bytes everywhere, padding included; indexed formats get `paletteSize` random colours
// (the format's full size when 0).
inline Bitmap randomBitmap(std::int32_t width, std::int32_t height, PixelFormat format,
                           std::mt19937& random, std::size_t paletteSize = 0) {
  Bitmap bitmap(width, height, format);
  for (std::size_t i = 0; i < bitmap.byteCount(); ++i)
    bitmap.data()[i] = static_cast<std::uint8_t>(random());
  if (isIndexed(format)) {
    const std::size_t size = paletteSize ? paletteSize : std::size_t{1} << bitsPerPixel(format);
    for (std::size_t i = 0; i < size; ++i)
      bitmap.palette().push_back(random() & 0xFFFFFFu);
  }
  return bitmap;
}

// Gradients in 24-bit colour, as smooth as a photograph's sky.
inline Bitmap smoothBitmap(std::int32_t width, std::int32_t height) {
  Bitmap bitmap(width, height, PixelFormat::Bgr24);
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.row(y);
    for (std::int32_t x = 0; x < width; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
      row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
      row[3 * x + 2] = static_cast<std::uint8_t>((x + y) * 255 / std::max(1, width + height - 2));
    }
  }
  return bitmap;
}

// Every pixel's colour, palettes resolved, equal.
inline void expectSameColours(const Bitmap& actual, const Bitmap& expected) {
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  for (std::int32_t y = 0; y < expected.height(); ++y) {
    for (std::int32_t x = 0; x < expected.width(); ++x)
      ASSERT_EQ(actual.pixelColour(x, y), expected.pixelColour(x, y)) << "at " << x << ", " << y;
  }
}

} // namespace lantavue::test
