#include "core/show/rotation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

namespace lantavue {

namespace {

// Pixels of one or more whole bytes are copied as they stand, whatever their channels mean.
template <std::size_t Bytes> struct WholeBytes {
  static void copy(std::uint8_t* target, std::size_t tx, const std::uint8_t* source,
                   std::size_t sx) {
    std::memcpy(target + tx * Bytes, source + sx * Bytes, Bytes);
  }
  // Also carries the byte after a 24-bit pixel along, as one 4-byte move is much quicker than a
  // 2-byte and a 1-byte one. Only for pixels followed by a readable source byte and by a target
  // pixel that is written afterwards.
  static void copyWide(std::uint8_t* target, std::size_t tx, const std::uint8_t* source,
                       std::size_t sx) {
    std::memcpy(target + tx * Bytes, source + sx * Bytes, Bytes == 3 ? 4 : Bytes);
  }
};

// Indexed pixels narrower than a byte pack from the high bit down; a copy rewrites only its own
// bits, so neighbours written earlier stay.
template <unsigned Bits> struct PackedBits {
  static constexpr std::size_t kPerByte = 8 / Bits;
  static constexpr unsigned kMask = (1u << Bits) - 1;

  static unsigned shift(std::size_t x) {
    return static_cast<unsigned>(kPerByte - 1 - x % kPerByte) * Bits;
  }
  static void copy(std::uint8_t* target, std::size_t tx, const std::uint8_t* source,
                   std::size_t sx) {
    const unsigned value = (source[sx / kPerByte] >> shift(sx)) & kMask;
    std::uint8_t& byte = target[tx / kPerByte];
    byte = static_cast<std::uint8_t>((byte & ~(kMask << shift(tx))) | (value << shift(tx)));
  }
  static void copyWide(std::uint8_t* target, std::size_t tx, const std::uint8_t* source,
                       std::size_t sx) {
    copy(target, tx, source, sx);
  }
};

// Runs `turn` with the pixel copier for `format`, so each turn gets an inner loop built for its
// pixel size.
template <typename Turn> void withPixels(PixelFormat format, Turn&& turn) {
  switch (format) {
  case PixelFormat::Indexed1:
    return turn(PackedBits<1>{});
  case PixelFormat::Indexed4:
    return turn(PackedBits<4>{});
  case PixelFormat::Indexed8:
    return turn(WholeBytes<1>{});
  case PixelFormat::Rgb555:
  case PixelFormat::Rgb565:
    return turn(WholeBytes<2>{});
  case PixelFormat::Bgr24:
    return turn(WholeBytes<3>{});
  case PixelFormat::Bgrx32:
    return turn(WholeBytes<4>{});
  }
}

Bitmap emptyLike(const Bitmap& source, std::int64_t width, std::int64_t height) {
  Bitmap::checkSize(width, height);
  Bitmap target(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                source.format());
  target.palette() = source.palette();
  target.setColourProfile(source.colourProfile());
  return target;
}

// Clears each row's padding, which no pixel copy writes, so a turned picture's bytes depend only
// on its pixels.
void clearPadding(Bitmap& target) {
  const std::size_t bits = static_cast<std::size_t>(target.bitsPerPixel());
  const std::size_t usedBytes = (static_cast<std::size_t>(target.width()) * bits + 7) / 8;
  if (usedBytes == 0)
    return;
  for (std::int32_t y = 0; y < target.height(); ++y) {
    // From the last byte holding pixels: packed pixels leave their unused low bits there.
    std::memset(target.row(y) + usedBytes - 1, 0, target.stride() - usedBytes + 1);
  }
}

// Side of the square tiles a quarter turn works in: a tile's source rows and target rows stay in
// the first-level cache together, so each cache line is fetched once although one side of the
// copy runs down columns.
constexpr std::int32_t kTile = 64;
constexpr std::size_t kCacheLine = 64;

// Asks for bytes [firstByte, lastByte] of `rows` source rows. Rows a stride apart defeat the
// hardware prefetcher, and without this every line of a tile is a cache miss waited for in turn.
void prefetchRows(const std::uint8_t* firstRow, std::ptrdiff_t rowStep, std::int32_t rows,
                  std::size_t firstByte, std::size_t lastByte) {
  for (std::int32_t i = 0; i < rows; ++i) {
    const std::uint8_t* row = firstRow + i * rowStep;
    for (std::size_t b = firstByte; b < lastByte; b += kCacheLine)
      __builtin_prefetch(row + b);
    __builtin_prefetch(row + lastByte);
  }
}

// The two quarter turns: target pixel (x, y) takes source pixel (y, h - 1 - x) turning clockwise
// and (w - 1 - y, x) the other way.
template <typename Pixels> void transpose(const Bitmap& source, Bitmap& target, bool clockwise) {
  // Plain locals: stores through a byte pointer could otherwise alias the bitmaps' fields and force
  // a reload of them for every pixel.
  const std::uint8_t* const in = source.data();
  const auto inStride = static_cast<std::ptrdiff_t>(source.stride());
  std::uint8_t* const out = target.data();
  const std::size_t outStride = target.stride();
  const std::int32_t w = source.width();
  const std::int32_t h = source.height();
  const std::int32_t width = target.width();
  const std::int32_t height = target.height();
  const auto bits = static_cast<std::size_t>(source.bitsPerPixel());
  const std::ptrdiff_t rowStep = clockwise ? -inStride : inStride;
  const std::ptrdiff_t rowAtZero = clockwise ? (h - 1) * inStride : 0;
  const auto columnFor = [&](std::int32_t y) {
    return static_cast<std::size_t>(clockwise ? y : w - 1 - y);
  };

  for (std::int32_t y0 = 0; y0 < height; y0 += kTile) {
    const std::int32_t y1 = std::min(y0 + kTile, height);
    const std::size_t firstColumn = std::min(columnFor(y0), columnFor(y1 - 1));
    const std::size_t lastColumn = std::max(columnFor(y0), columnFor(y1 - 1));
    const std::size_t firstByte = firstColumn * bits / 8;
    const std::size_t lastByte = (lastColumn * bits + bits - 1) / 8;
    for (std::int32_t x0 = 0; x0 < width; x0 += kTile) {
      const std::int32_t x1 = std::min(x0 + kTile, width);
      const std::int32_t next = std::min(kTile, width - x1);
      prefetchRows(in + rowAtZero + x1 * rowStep, rowStep, next, firstByte, lastByte);
      for (std::int32_t y = y0; y < y1; ++y) {
        std::uint8_t* const outRow = out + static_cast<std::size_t>(y) * outStride;
        const std::size_t column = columnFor(y);
        // Wide copies need a source pixel that does not end its row, and a target pixel followed
        // by one this row writes later (rows are filled left to right, tile after tile).
        const std::int32_t wideEnd =
            column + 1 < static_cast<std::size_t>(w) ? std::min(x1, width - 1) : x0;
        std::ptrdiff_t inRow = rowAtZero + x0 * rowStep;
        std::int32_t x = x0;
        for (; x < wideEnd; ++x, inRow += rowStep)
          Pixels::copyWide(outRow, static_cast<std::size_t>(x), in + inRow, column);
        for (; x < x1; ++x, inRow += rowStep)
          Pixels::copy(outRow, static_cast<std::size_t>(x), in + inRow, column);
      }
    }
  }
}

Bitmap quarterTurn(const Bitmap& source, bool clockwise) {
  Bitmap target = emptyLike(source, source.height(), source.width());
  clearPadding(target);
  withPixels(source.format(),
             [&](auto pixels) { transpose<decltype(pixels)>(source, target, clockwise); });
  return target;
}

} // namespace

Bitmap RotateByAngle(const Bitmap& source, double angle) {
  const double s = std::sin(angle);
  const double c = std::cos(angle);
  const double w = source.width();
  const double h = source.height();
  // Corners other than the origin, rounded half to even as the default rounding mode does.
  const double xs[] = {std::nearbyint(-h * s), std::nearbyint(w * c - h * s),
                       std::nearbyint(w * c)};
  const double ys[] = {std::nearbyint(h * c), std::nearbyint(h * c + w * s), std::nearbyint(w * s)};
  const auto minX = static_cast<std::int64_t>(std::min({0.0, xs[0], xs[1], xs[2]}));
  const auto minY = static_cast<std::int64_t>(std::min({0.0, ys[0], ys[1], ys[2]}));
  const auto maxX = static_cast<std::int64_t>(std::max({xs[0], xs[1], xs[2]}));
  const auto maxY = static_cast<std::int64_t>(std::max({ys[0], ys[1], ys[2]}));

  Bitmap target = emptyLike(source, maxX - minX, maxY - minY);
  target.fillZero();
  const std::uint8_t* const in = source.data();
  const std::size_t inStride = source.stride();
  std::uint8_t* const out = target.data();
  const std::size_t outStride = target.stride();
  const std::int32_t width = target.width();
  const std::int32_t height = target.height();
  // Each result pixel's centre is turned back into the source and takes the pixel it lands in, if
  // any. Centres never land on a pixel edge at quarter and half turns, so those come out exact.
  withPixels(source.format(), [&](auto pixels) {
    using Pixels = decltype(pixels);
    for (std::int32_t y = 0; y < height; ++y) {
      std::uint8_t* const outRow = out + static_cast<std::size_t>(y) * outStride;
      const double ty = static_cast<double>(minY + y) + 0.5;
      const double rowS = ty * s;
      const double rowC = ty * c;
      for (std::int32_t x = 0; x < width; ++x) {
        const double tx = static_cast<double>(minX + x) + 0.5;
        const double sx = std::floor(tx * c + rowS);
        const double sy = std::floor(rowC - tx * s);
        if (sx >= 0 && sx < w && sy >= 0 && sy < h)
          Pixels::copy(outRow, static_cast<std::size_t>(x),
                       in + static_cast<std::size_t>(sy) * inStride, static_cast<std::size_t>(sx));
      }
    }
  });
  return target;
}

Bitmap rotateByDegrees(const Bitmap& source, std::int32_t degrees) {
  switch (degrees) {
  case 90:
    return rotateQuarterClockwise(source);
  case -90:
  case 270:
    return rotateQuarterAnticlockwise(source);
  case 180:
  case -180:
    return rotateHalf(source);
  default:
    return RotateByAngle(source, degrees * std::numbers::pi / 180);
  }
}

Bitmap rotateQuarterClockwise(const Bitmap& source) {
  return quarterTurn(source, true);
}

Bitmap rotateQuarterAnticlockwise(const Bitmap& source) {
  return quarterTurn(source, false);
}

Bitmap rotateHalf(const Bitmap& source) {
  const std::int32_t w = source.width();
  const std::int32_t h = source.height();
  Bitmap target = emptyLike(source, w, h);
  if (target.isEmpty())
    return target;
  clearPadding(target);
  const std::uint8_t* const in = source.data();
  const std::size_t inStride = source.stride();
  std::uint8_t* const out = target.data();
  const std::size_t outStride = target.stride();
  // Target row y is source row h - 1 - y backwards. Its first pixel takes the source row's last
  // one and its last pixel ends the row, so those two are copied narrow.
  const std::int32_t last = w - 1;
  withPixels(source.format(), [&](auto pixels) {
    using Pixels = decltype(pixels);
    for (std::int32_t y = 0; y < h; ++y) {
      std::uint8_t* const outRow = out + static_cast<std::size_t>(y) * outStride;
      const std::uint8_t* const inRow = in + static_cast<std::size_t>(h - 1 - y) * inStride;
      Pixels::copy(outRow, 0, inRow, static_cast<std::size_t>(last));
      for (std::int32_t x = 1; x < last; ++x)
        Pixels::copyWide(outRow, static_cast<std::size_t>(x), inRow,
                         static_cast<std::size_t>(last - x));
      if (last >= 1)
        Pixels::copy(outRow, static_cast<std::size_t>(last), inRow, 0);
    }
  });
  return target;
}

} // namespace lantavue
