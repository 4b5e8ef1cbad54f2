#include "window/form/display_image.h"

#include "core/base/usable_cores.h"

#include "core/picture/bitmap.h"
#include "core/picture/colour/display_transform.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace lantavue {

namespace {

// Whether every pixel of the row has the value of its first. A huge canvas round a small
// picture is almost all such rows, and comparing bytes costs far less than converting pixels.
bool isUniformRow(const Bitmap& b, const std::uint8_t* row) {
  const int bits = b.bitsPerPixel();
  const auto width = static_cast<std::size_t>(b.width());
  if (bits >= 8) {
    const std::size_t step = static_cast<std::size_t>(bits) / 8;
    return std::memcmp(row, row + step, (width - 1) * step) == 0;
  }
  // Packed pixels: every whole byte is the first pixel's value repeated, and so are the pixels
  // of a partial last byte.
  const unsigned first = row[0] >> (8 - bits);
  const auto pattern = static_cast<std::uint8_t>(first * (bits == 1 ? 0xFFu : 0x11u));
  const std::size_t whole = width * static_cast<std::size_t>(bits) / 8;
  if (whole > 0 && (row[0] != pattern || std::memcmp(row, row + 1, whole - 1) != 0))
    return false;
  const std::size_t restBits = width * static_cast<std::size_t>(bits) % 8;
  return restBits == 0 || ((row[whole] ^ pattern) >> (8 - restBits)) == 0;
}

// One row as three bytes per pixel: 24-bit rows as they stand (B, G, R), every other format
// converted into `buffer` (R, G, B).
const std::uint8_t* colourRow(const Bitmap& b, std::int32_t y, std::vector<std::uint8_t>& buffer) {
  if (b.format() == PixelFormat::Bgr24)
    return b.row(y);
  toRgb888Row(b, y, buffer.data());
  return buffer.data();
}

// The smallest whole factor that brings the picture within the limit.
int reductionFactor(const Bitmap& b, QSize limit) {
  if (limit.isEmpty())
    return 1;
  const int fx = (b.width() + limit.width() - 1) / limit.width();
  const int fy = (b.height() + limit.height() - 1) / limit.height();
  return std::max({1, fx, fy});
}

// The display image's colours converted where the picture's colour space is not the screen's.
// It is made no larger than the screen, so this costs a screenful of pixels at most whatever the
// picture's size.
void convertColours(QImage& image, const ColourProfile* picture, const ColourProfile* screen) {
  const std::unique_ptr<const DisplayTransform> transform =
      DisplayTransform::between(picture, screen);
  if (transform == nullptr)
    return;
  // RGB32 rows are whole words with no padding. A screenful is shared out among the cores:
  // the conversion is a tenth of the decode's time per pixel, but the decode has one pixel for
  // every four to sixteen of a large photograph's display copy.
  auto* const pixels = reinterpret_cast<std::uint32_t*>(image.bits());
  const std::size_t count = static_cast<std::size_t>(image.width()) * image.height();
  constexpr std::size_t kPixelsPerThread = 1 << 18;
  const std::size_t parts =
      std::clamp<std::size_t>(std::min<std::size_t>(usableCores(), count / kPixelsPerThread), 1, 8);
  const std::size_t share = (count + parts - 1) / parts;
  std::vector<std::thread> helpers;
  for (std::size_t start = share; start < count; start += share)
    helpers.emplace_back(
        [&, start] { transform->convert(pixels + start, std::min(share, count - start)); });
  transform->convert(pixels, std::min(share, count));
  for (std::thread& helper : helpers)
    helper.join();
}

} // namespace

QImage toDisplayImage(const Bitmap& b, QSize limit, const ColourProfile* screen) {
  if (b.isEmpty())
    return {};
  const int k = reductionFactor(b, limit);
  const int width = std::max(1, b.width() / k);
  const int height = std::max(1, b.height() / k);
  const int rowsPerLine = std::min(k, b.height());
  const int columnsPerPixel = std::min(k, b.width());
  const unsigned area = static_cast<unsigned>(rowsPerLine * columnsPerPixel);
  // Where red, green and blue sit in the three bytes of a colourRow pixel.
  const std::array<int, 3> rgb =
      b.format() == PixelFormat::Bgr24 ? std::array{2, 1, 0} : std::array{0, 1, 2};

  QImage out(width, height, QImage::Format_RGB32);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(b.width()) * 3);
  std::vector<unsigned> sums(static_cast<std::size_t>(width) * 3);
  for (int oy = 0; oy < height; ++oy) {
    std::fill(sums.begin(), sums.end(), 0u);
    // Rows of one colour add the same to every display pixel of the line: summed once here.
    std::array<unsigned, 3> uniform{};
    for (int dy = 0; dy < rowsPerLine; ++dy) {
      const std::int32_t y = oy * k + dy;
      if (isUniformRow(b, b.row(y))) {
        const PaletteColour c = b.pixelColour(0, y);
        uniform[0] += c >> 16 & 0xFF;
        uniform[1] += c >> 8 & 0xFF;
        uniform[2] += c & 0xFF;
        continue;
      }
      const std::uint8_t* in = colourRow(b, y, buffer);
      for (int ox = 0; ox < width; ++ox) {
        unsigned* s = &sums[static_cast<std::size_t>(ox) * 3];
        for (int dx = 0; dx < columnsPerPixel; ++dx, in += 3) {
          s[0] += in[0];
          s[1] += in[1];
          s[2] += in[2];
        }
      }
    }
    for (unsigned& u : uniform)
      u *= static_cast<unsigned>(columnsPerPixel);
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(oy));
    for (int ox = 0; ox < width; ++ox) {
      const unsigned* s = &sums[static_cast<std::size_t>(ox) * 3];
      line[ox] = qRgb(static_cast<int>((s[rgb[0]] + uniform[0]) / area),
                      static_cast<int>((s[rgb[1]] + uniform[1]) / area),
                      static_cast<int>((s[rgb[2]] + uniform[2]) / area));
    }
  }
  convertColours(out, b.colourProfile().get(), screen);
  return out;
}

} // namespace lantavue
