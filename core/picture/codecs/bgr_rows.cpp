#include "core/picture/codecs/bgr_rows.h"

#include <cstring>

namespace lantavue {
namespace {

void putColour(std::uint8_t* out, PaletteColour colour) {
  out[0] = static_cast<std::uint8_t>(colour);
  out[1] = static_cast<std::uint8_t>(colour >> 8);
  out[2] = static_cast<std::uint8_t>(colour >> 16);
}

PaletteColour entry(const Bitmap& bitmap, unsigned index) {
  return index < bitmap.palette().size() ? bitmap.palette()[index] & 0xFFFFFFu : 0u;
}

std::uint8_t expand5(unsigned v) {
  return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}
std::uint8_t expand6(unsigned v) {
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

} // namespace

void toBgrRow(const Bitmap& bitmap, std::int32_t y, std::uint8_t* out) {
  const std::uint8_t* in = bitmap.row(y);
  const std::int32_t width = bitmap.width();
  switch (bitmap.format()) {
  case PixelFormat::Indexed1:
    for (std::int32_t x = 0; x < width; ++x, out += 3)
      putColour(out, entry(bitmap, (in[x >> 3] >> (7 - (x & 7))) & 1u));
    return;
  case PixelFormat::Indexed4:
    for (std::int32_t x = 0; x < width; ++x, out += 3)
      putColour(out, entry(bitmap, (x & 1) ? (in[x >> 1] & 0x0Fu) : (in[x >> 1] >> 4)));
    return;
  case PixelFormat::Indexed8:
    for (std::int32_t x = 0; x < width; ++x, out += 3)
      putColour(out, entry(bitmap, in[x]));
    return;
  case PixelFormat::Rgb555:
    for (std::int32_t x = 0; x < width; ++x, out += 3) {
      const unsigned v = in[2 * x] | (in[2 * x + 1] << 8);
      out[0] = expand5(v & 31);
      out[1] = expand5((v >> 5) & 31);
      out[2] = expand5((v >> 10) & 31);
    }
    return;
  case PixelFormat::Rgb565:
    for (std::int32_t x = 0; x < width; ++x, out += 3) {
      const unsigned v = in[2 * x] | (in[2 * x + 1] << 8);
      out[0] = expand5(v & 31);
      out[1] = expand6((v >> 5) & 63);
      out[2] = expand5((v >> 11) & 31);
    }
    return;
  case PixelFormat::Bgr24:
    std::memcpy(out, in, static_cast<std::size_t>(width) * 3);
    return;
  case PixelFormat::Bgrx32:
    for (std::int32_t x = 0; x < width; ++x, out += 3)
      std::memcpy(out, in + 4 * x, 3);
    return;
  }
}

const std::uint8_t* bgrRow(const Bitmap& bitmap, std::int32_t y, std::uint8_t* scratch) {
  if (bitmap.format() == PixelFormat::Bgr24)
    return bitmap.row(y);
  toBgrRow(bitmap, y, scratch);
  return scratch;
}

} // namespace lantavue
