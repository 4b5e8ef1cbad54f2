#include "core/picture/codecs/bmp_writer.h"

#include "core/base/error.h"

#include <algorithm>
#include <cstring>

namespace lantavue {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

void put16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
  put16(at, value & 0xFFFFu);
  put16(at + 2, value >> 16);
}

// An indexed picture's palette as written: its own entries, cut to what the depth can address;
// a picture without one gets a black palette so that its indices still resolve when read.
std::size_t paletteEntries(const Bitmap& bitmap) {
  if (!isIndexed(bitmap.format()))
    return 0;
  const std::size_t full = std::size_t{1} << bitmap.bitsPerPixel();
  return bitmap.palette().empty() ? full : std::min(bitmap.palette().size(), full);
}

} // namespace

std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap) {
  if (bitmap.isEmpty())
    throw LantavueError("An empty picture cannot be saved as BMP");
  const bool masks = bitmap.format() == PixelFormat::Rgb565;
  const std::size_t colours = paletteEntries(bitmap);
  const std::size_t pixelOffset =
      kFileHeaderSize + kInfoHeaderSize + (masks ? 12 : 0) + colours * 4;
  const std::size_t stride = bitmap.stride();
  const std::size_t imageSize = stride * static_cast<std::size_t>(bitmap.height());
  // Pictures stop at 2^28 pixels of at most 4 bytes, so the sizes fit the 32-bit fields.
  std::vector<std::uint8_t> out(pixelOffset + imageSize, 0);
  std::uint8_t* h = out.data();

  h[0] = 'B';
  h[1] = 'M';
  put32(h + 2, static_cast<std::uint32_t>(out.size()));
  put32(h + 10, static_cast<std::uint32_t>(pixelOffset));
  h += kFileHeaderSize;
  put32(h, kInfoHeaderSize);
  put32(h + 4, static_cast<std::uint32_t>(bitmap.width()));
  put32(h + 8, static_cast<std::uint32_t>(bitmap.height())); // positive: bottom-up
  put16(h + 12, 1);
  put16(h + 14, static_cast<std::uint32_t>(bitmap.bitsPerPixel()));
  put32(h + 16, masks ? kBiBitfields : kBiRgb);
  put32(h + 20, static_cast<std::uint32_t>(imageSize));
  put32(h + 32, static_cast<std::uint32_t>(colours));
  h += kInfoHeaderSize;
  if (masks) {
    put32(h, 0xF800);
    put32(h + 4, 0x07E0);
    put32(h + 8, 0x001F);
    h += 12;
  }
  for (std::size_t i = 0; i < colours; ++i, h += 4) {
    const PaletteColour c = i < bitmap.palette().size() ? bitmap.palette()[i] : 0;
    h[0] = static_cast<std::uint8_t>(c);
    h[1] = static_cast<std::uint8_t>(c >> 8);
    h[2] = static_cast<std::uint8_t>(c >> 16);
  }

  // The bitmap's rows already have the file's 4-byte alignment; only their padding, which may
  // hold anything in memory, is written as zeros.
  const std::size_t used =
      (static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.bitsPerPixel()) +
       7) /
      8;
  for (std::int32_t y = 0; y < bitmap.height(); ++y)
    std::memcpy(out.data() + pixelOffset +
                    stride * static_cast<std::size_t>(bitmap.height() - 1 - y),
                bitmap.row(y), used);
  return out;
}

} // namespace lantavue
