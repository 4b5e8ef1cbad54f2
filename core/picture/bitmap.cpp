#include "core/picture/bitmap.h"

#include "core/base/error.h"

#include <cstring>

namespace lantavue {

int bitsPerPixel(PixelFormat format) {
  switch (format) {
  case PixelFormat::Indexed1:
    return 1;
  case PixelFormat::Indexed4:
    return 4;
  case PixelFormat::Indexed8:
    return 8;
  case PixelFormat::Rgb555:
  case PixelFormat::Rgb565:
    return 16;
  case PixelFormat::Bgr24:
    return 24;
  case PixelFormat::Bgrx32:
    return 32;
  }
  return 24;
}

bool isIndexed(PixelFormat format) {
  return format == PixelFormat::Indexed1 || format == PixelFormat::Indexed4 ||
         format == PixelFormat::Indexed8;
}

void Bitmap::checkSize(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0)
    throw LantavueError("Picture has a negative size");
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || (width != 0 && height > kMaxPixels / width))
    throw LantavueError("Picture is too large");
}

std::size_t Bitmap::strideFor(std::int32_t width, PixelFormat format) {
  const auto bits =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(lantavue::bitsPerPixel(format));
  return ((bits + 31) / 32) * 4;
}

Bitmap::Bitmap(std::int32_t width, std::int32_t height, PixelFormat format,
               PixelMemorySource* memory)
    : Bitmap(width, height, format, Fill::Undefined, memory) {}

Bitmap::Bitmap(std::int32_t width, std::int32_t height, PixelFormat format, Fill fill,
               PixelMemorySource* memory)
    : width_(width), height_(height), format_(format) {
  checkSize(width, height);
  stride_ = strideFor(width, format);
  if (byteCount() > 0)
    pixels_ = fill == Fill::Zero ? allocateZeroedPixelMemory(byteCount())
                                 : allocatePixelMemory(byteCount(), memory);
}

Bitmap Bitmap::zeroed(std::int32_t width, std::int32_t height, PixelFormat format) {
  return Bitmap(width, height, format, Fill::Zero, nullptr);
}

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_), height_(other.height_), format_(other.format_), stride_(other.stride_),
      palette_(other.palette_), profile_(other.profile_) {
  if (other.pixels_) {
    pixels_ = allocatePixelMemory(byteCount());
    std::memcpy(pixels_.get(), other.pixels_.get(), byteCount());
  }
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other) {
    Bitmap copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(other.width_), height_(other.height_), format_(other.format_), stride_(other.stride_),
      pixels_(std::move(other.pixels_)), palette_(std::move(other.palette_)),
      profile_(std::move(other.profile_)) {
  other.width_ = other.height_ = 0;
  other.stride_ = 0;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  width_ = other.width_;
  height_ = other.height_;
  format_ = other.format_;
  stride_ = other.stride_;
  pixels_ = std::move(other.pixels_);
  palette_ = std::move(other.palette_);
  profile_ = std::move(other.profile_);
  other.width_ = other.height_ = 0;
  other.stride_ = 0;
  return *this;
}

PixelMemory Bitmap::takePixels() {
  PixelMemory pixels = std::move(pixels_);
  *this = Bitmap();
  return pixels;
}

void Bitmap::fillZero() {
  if (pixels_)
    std::memset(pixels_.get(), 0, byteCount());
}

namespace {

PaletteColour fromPalette(const std::vector<PaletteColour>& palette, unsigned index) {
  return index < palette.size() ? palette[index] & 0xFFFFFFu : 0u;
}

std::uint8_t expand5(unsigned v) {
  return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}
std::uint8_t expand6(unsigned v) {
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

// One row of indexed pixels through a table of the whole palette, so that each pixel costs a
// lookup instead of a bounds check against the palette.
template <typename IndexAt>
void indexedToRgb888(const Bitmap& bitmap, IndexAt indexAt, std::uint8_t* out) {
  PaletteColour colours[256];
  for (unsigned i = 0; i < 256; ++i)
    colours[i] = fromPalette(bitmap.palette(), i);
  for (std::int32_t x = 0; x < bitmap.width(); ++x, out += 3) {
    const PaletteColour c = colours[indexAt(x)];
    out[0] = static_cast<std::uint8_t>(c >> 16);
    out[1] = static_cast<std::uint8_t>(c >> 8);
    out[2] = static_cast<std::uint8_t>(c);
  }
}

} // namespace

PaletteColour Bitmap::pixelColour(std::int32_t x, std::int32_t y) const {
  const std::uint8_t* r = row(y);
  switch (format_) {
  case PixelFormat::Indexed1:
    return fromPalette(palette_, (r[x >> 3] >> (7 - (x & 7))) & 1u);
  case PixelFormat::Indexed4:
    return fromPalette(palette_, (x & 1) ? (r[x >> 1] & 0x0Fu) : (r[x >> 1] >> 4));
  case PixelFormat::Indexed8:
    return fromPalette(palette_, r[x]);
  case PixelFormat::Rgb555: {
    const unsigned v = r[2 * x] | (r[2 * x + 1] << 8);
    return paletteColour(expand5((v >> 10) & 31), expand5((v >> 5) & 31), expand5(v & 31));
  }
  case PixelFormat::Rgb565: {
    const unsigned v = r[2 * x] | (r[2 * x + 1] << 8);
    return paletteColour(expand5((v >> 11) & 31), expand6((v >> 5) & 63), expand5(v & 31));
  }
  case PixelFormat::Bgr24:
    return paletteColour(r[3 * x + 2], r[3 * x + 1], r[3 * x]);
  case PixelFormat::Bgrx32:
    return paletteColour(r[4 * x + 2], r[4 * x + 1], r[4 * x]);
  }
  return 0;
}

void toRgb888Row(const Bitmap& bitmap, std::int32_t y, std::uint8_t* out) {
  const std::uint8_t* r = bitmap.row(y);
  switch (bitmap.format()) {
  case PixelFormat::Bgr24:
  case PixelFormat::Bgrx32: {
    const int step = bitmap.bitsPerPixel() / 8;
    for (std::int32_t x = 0; x < bitmap.width(); ++x, r += step, out += 3) {
      out[0] = r[2];
      out[1] = r[1];
      out[2] = r[0];
    }
    return;
  }
  case PixelFormat::Indexed1:
    return indexedToRgb888(
        bitmap, [r](std::int32_t x) { return r[x >> 3] >> (7 - (x & 7)) & 1u; }, out);
  case PixelFormat::Indexed4:
    return indexedToRgb888(
        bitmap, [r](std::int32_t x) { return (x & 1) ? (r[x >> 1] & 0x0Fu) : (r[x >> 1] >> 4); },
        out);
  case PixelFormat::Indexed8:
    return indexedToRgb888(
        bitmap, [r](std::int32_t x) { return unsigned{r[x]}; }, out);
  default:
    for (std::int32_t x = 0; x < bitmap.width(); ++x, out += 3) {
      const PaletteColour c = bitmap.pixelColour(x, y);
      out[0] = static_cast<std::uint8_t>(c >> 16);
      out[1] = static_cast<std::uint8_t>(c >> 8);
      out[2] = static_cast<std::uint8_t>(c);
    }
  }
}

std::vector<std::uint8_t> toRgb888(const Bitmap& bitmap) {
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width()) * 3;
  std::vector<std::uint8_t> out(rowBytes * static_cast<std::size_t>(bitmap.height()));
  for (std::int32_t y = 0; y < bitmap.height(); ++y)
    toRgb888Row(bitmap, y, out.data() + rowBytes * static_cast<std::size_t>(y));
  return out;
}

} // namespace lantavue
