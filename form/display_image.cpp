#include "form/display_image.h"

#include "platform/bitmap.h"

#include <algorithm>
#include <vector>

namespace lantavue {

namespace {

// One row of any format as B, G, R bytes. 24-bit rows already are; the others are
// converted into `buffer`.
const std::uint8_t* bgrRow(const Bitmap& b, std::int32_t y, std::vector<std::uint8_t>& buffer) {
  if (b.format() == PixelFormat::Bgr24)
    return b.row(y);
  std::uint8_t* out = buffer.data();
  if (b.format() == PixelFormat::Bgrx32) {
    const std::uint8_t* in = b.row(y);
    for (std::int32_t x = 0; x < b.width(); ++x, in += 4, out += 3)
      std::copy(in, in + 3, out);
    return buffer.data();
  }
  for (std::int32_t x = 0; x < b.width(); ++x, out += 3) {
    const PaletteColour c = b.pixelColour(x, y);
    out[0] = static_cast<std::uint8_t>(c);
    out[1] = static_cast<std::uint8_t>(c >> 8);
    out[2] = static_cast<std::uint8_t>(c >> 16);
  }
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

} // namespace

QImage toDisplayImage(const Bitmap& b, QSize limit) {
  if (b.isEmpty())
    return {};
  const int k = reductionFactor(b, limit);
  const int width = std::max(1, b.width() / k);
  const int height = std::max(1, b.height() / k);
  const int rowsPerLine = std::min(k, b.height());
  const int columnsPerPixel = std::min(k, b.width());
  const unsigned area = static_cast<unsigned>(rowsPerLine * columnsPerPixel);

  QImage out(width, height, QImage::Format_RGB32);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(b.width()) * 3);
  std::vector<unsigned> sums(static_cast<std::size_t>(width) * 3);
  for (int oy = 0; oy < height; ++oy) {
    std::fill(sums.begin(), sums.end(), 0u);
    for (int dy = 0; dy < rowsPerLine; ++dy) {
      const std::uint8_t* in = bgrRow(b, oy * k + dy, buffer);
      for (int ox = 0; ox < width; ++ox) {
        unsigned* s = &sums[static_cast<std::size_t>(ox) * 3];
        for (int dx = 0; dx < columnsPerPixel; ++dx, in += 3) {
          s[0] += in[0];
          s[1] += in[1];
          s[2] += in[2];
        }
      }
    }
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(oy));
    for (int ox = 0; ox < width; ++ox) {
      const unsigned* s = &sums[static_cast<std::size_t>(ox) * 3];
      line[ox] = qRgb(static_cast<int>(s[2] / area), static_cast<int>(s[1] / area),
                      static_cast<int>(s[0] / area));
    }
  }
  return out;
}

} // namespace lantavue
