#include "core/picture/codecs/bmp_reader.h"

#include "core/base/error.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

namespace lantavue {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
// Headers that carry colour masks keep them right after the first 40 bytes; a
// 40-byte header is followed by them, which puts them at the same place.
constexpr std::size_t kMasksOffset = kFileHeaderSize + 40;

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

struct Masks {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  bool operator==(const Masks&) const = default;
};
constexpr Masks kMasks555{0x7C00, 0x03E0, 0x001F};
constexpr Masks kMasks565{0xF800, 0x07E0, 0x001F};
constexpr Masks kMasks888{0xFF0000, 0x00FF00, 0x0000FF};

struct Header {
  std::int64_t width = 0;
  std::int64_t height = 0; // always positive; topDown tells which way the rows run
  bool topDown = false;
  int bpp = 0;
  std::uint32_t compression = kRgb;
  Masks masks;
  std::size_t paletteOffset = 0;
  std::size_t paletteEntrySize = 4;
  std::size_t paletteEntries = 0; // as the header claims, before looking at the file
};

[[noreturn]] void fail(const char* message) {
  throw LantavueError(message);
}

// The bytes ahead of the pixels (headers, masks, palette), read from the source only as far
// as they are looked at, so that the source then stands at or before the pixels.
class Head {
public:
  explicit Head(ByteSource& source) : source_(source) {}

  // Reads up to the first `length` bytes, fewer when the file is shorter.
  void need(std::size_t length) {
    const std::size_t have = bytes_.size();
    if (have >= length)
      return;
    bytes_.resize(length);
    bytes_.resize(have + source_.read(bytes_.data() + have, length - have));
  }
  std::size_t size() const { return bytes_.size(); }
  const std::uint8_t* at(std::size_t offset) const { return bytes_.data() + offset; }

private:
  ByteSource& source_;
  std::vector<std::uint8_t> bytes_;
};

std::uint32_t readU16(Head& head, std::size_t offset) {
  head.need(offset + 2);
  if (head.size() < offset + 2)
    fail("BMP file is truncated");
  return std::uint32_t{*head.at(offset)} | (std::uint32_t{*head.at(offset + 1)} << 8);
}

std::uint32_t readU32(Head& head, std::size_t offset) {
  return readU16(head, offset) | (readU16(head, offset + 2) << 16);
}

bool isKnownHeaderSize(std::uint32_t size) {
  switch (size) {
  case 12:
  case 40:
  case 52:
  case 56:
  case 64:
  case 108:
  case 124:
    return true;
  default:
    return false;
  }
}

bool isKnownDepth(int bpp) {
  return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

bool compressionFits(const Header& h, std::uint32_t headerSize) {
  switch (h.compression) {
  case kRgb:
    return true;
  case kRle8:
    return h.bpp == 8 && !h.topDown;
  case kRle4:
    return h.bpp == 4 && !h.topDown;
  case kBitfields:
    // OS/2 headers use the same code for Huffman coding, which is not read here.
    return (h.bpp == 16 || h.bpp == 32) && headerSize != 64;
  default:
    return false;
  }
}

// Masks must be runs of adjacent bits inside the pixel, or the channels cannot be scaled.
void checkMasks(const Masks& masks, int bpp) {
  const std::uint32_t limit = bpp == 16 ? 0xFFFFu : 0xFFFFFFFFu;
  bool any = false;
  for (const std::uint32_t mask : {masks.red, masks.green, masks.blue}) {
    const std::uint32_t run = mask == 0 ? 0 : mask >> std::countr_zero(mask);
    if (mask > limit || (run & (run + 1)) != 0)
      fail("BMP colour masks are invalid");
    any = any || mask != 0;
  }
  if (!any)
    fail("BMP colour masks are invalid");
}

Header readHeader(Head& bytes) {
  bytes.need(2);
  if (bytes.size() < 2 || *bytes.at(0) != 'B' || *bytes.at(1) != 'M')
    fail("Not a BMP file");
  const std::uint32_t headerSize = readU32(bytes, kFileHeaderSize);
  if (!isKnownHeaderSize(headerSize))
    fail("Unsupported BMP header");
  bytes.need(kFileHeaderSize + headerSize);
  if (bytes.size() - kFileHeaderSize < headerSize)
    fail("BMP file is truncated");

  Header h;
  std::uint32_t coloursUsed = 0;
  if (headerSize == 12) {
    // The OS/2 core header: 16-bit unsigned sizes, always bottom-up, 3-byte palette entries.
    h.width = readU16(bytes, 18);
    h.height = readU16(bytes, 20);
    h.bpp = static_cast<int>(readU16(bytes, 24));
    h.paletteEntrySize = 3;
  } else {
    h.width = static_cast<std::int32_t>(readU32(bytes, 18));
    const auto height = static_cast<std::int32_t>(readU32(bytes, 22));
    h.topDown = height < 0;
    h.height = h.topDown ? -std::int64_t{height} : height;
    h.bpp = static_cast<int>(readU16(bytes, 28));
    h.compression = readU32(bytes, 30);
    coloursUsed = readU32(bytes, 46);
  }
  if (h.width <= 0 || h.height == 0)
    fail("BMP size is invalid");
  if (!isKnownDepth(h.bpp))
    fail("Unsupported BMP colour depth");
  if (!compressionFits(h, headerSize))
    fail("Unsupported BMP compression");

  if (h.compression == kBitfields) {
    h.masks = {readU32(bytes, kMasksOffset), readU32(bytes, kMasksOffset + 4),
               readU32(bytes, kMasksOffset + 8)};
    checkMasks(h.masks, h.bpp);
  } else {
    h.masks = h.bpp == 16 ? kMasks555 : kMasks888;
  }
  const bool masksFollowHeader = headerSize == 40 && h.compression == kBitfields;
  h.paletteOffset = kFileHeaderSize + headerSize + (masksFollowHeader ? 12 : 0);
  if (h.bpp <= 8) {
    const std::size_t full = std::size_t{1} << h.bpp;
    h.paletteEntries = coloursUsed == 0 ? full : std::min<std::size_t>(coloursUsed, full);
  }
  return h;
}

// The pixels start at bfOffBits when it points past the header; writers that leave it zero, or
// pointing into the header, put them right after the palette. An offset at or past the end of
// the file is kept, and so found truncated: the file lost its pixels, and whatever follows the
// palette (often zeros) is not them.
std::uint64_t pixelOffset(Head& bytes, const Header& h) {
  const std::uint64_t claimed = readU32(bytes, 10);
  if (claimed >= h.paletteOffset)
    return claimed;
  return h.paletteOffset + h.paletteEntries * h.paletteEntrySize;
}

// A palette that would run into the pixels is cut where they begin; it is then
// padded with black to 2^bpp entries so every index resolves.
std::vector<PaletteColour> readPalette(Head& bytes, const Header& h, std::uint64_t pixels) {
  const auto count = static_cast<std::size_t>(
      std::min<std::uint64_t>(h.paletteEntries, (pixels - h.paletteOffset) / h.paletteEntrySize));
  bytes.need(h.paletteOffset + count * h.paletteEntrySize);
  if (h.paletteOffset + count * h.paletteEntrySize > bytes.size())
    fail("BMP palette is truncated");
  std::vector<PaletteColour> palette(std::size_t{1} << h.bpp, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = bytes.at(h.paletteOffset + i * h.paletteEntrySize);
    palette[i] = paletteColour(entry[2], entry[1], entry[0]);
  }
  return palette;
}

// The Bitmap format that holds the file's pixels byte for byte, if there is one.
std::optional<PixelFormat> directFormat(const Header& h) {
  switch (h.bpp) {
  case 1:
    return PixelFormat::Indexed1;
  case 4:
    return PixelFormat::Indexed4;
  case 8:
    return PixelFormat::Indexed8;
  case 16:
    if (h.masks == kMasks555)
      return PixelFormat::Rgb555;
    if (h.masks == kMasks565)
      return PixelFormat::Rgb565;
    return std::nullopt;
  case 24:
    return PixelFormat::Bgr24;
  default:
    if (h.masks == kMasks888)
      return PixelFormat::Bgrx32;
    return std::nullopt;
  }
}

// One colour mask, scaled to 0..255: wide channels keep their top bits, narrow
// ones are stretched so their largest value becomes 255.
class Channel {
public:
  explicit Channel(std::uint32_t mask)
      : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), bits_(std::popcount(mask)) {}

  std::uint8_t operator()(std::uint32_t pixel) const {
    const std::uint32_t value = (pixel & mask_) >> shift_;
    if (bits_ >= 8)
      return static_cast<std::uint8_t>(value >> (bits_ - 8));
    if (bits_ == 0)
      return 0;
    const std::uint32_t top = (1u << bits_) - 1;
    return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
  }

private:
  std::uint32_t mask_;
  int shift_;
  int bits_;
};

void convertRow(const std::uint8_t* src, std::int32_t width, const Header& h, std::uint8_t* dst) {
  const Channel red(h.masks.red), green(h.masks.green), blue(h.masks.blue);
  const int step = h.bpp / 8;
  for (std::int32_t x = 0; x < width; ++x, src += step, dst += 3) {
    std::uint32_t pixel = 0;
    for (int i = step - 1; i >= 0; --i)
      pixel = (pixel << 8) | src[i];
    dst[0] = blue(pixel);
    dst[1] = green(pixel);
    dst[2] = red(pixel);
  }
}

// The rows in file order, each read straight into its place in the bitmap when the bitmap
// keeps the file's format.
Bitmap decodeRows(ByteSource& data, std::uint64_t dataSize, const Header& h,
                  PixelMemorySource* memory) {
  const auto width = static_cast<std::int32_t>(h.width);
  const auto height = static_cast<std::int32_t>(h.height);
  const std::uint64_t rowBits = std::uint64_t{static_cast<std::uint32_t>(width)} * h.bpp;
  const std::uint64_t srcStride = (rowBits + 31) / 32 * 4;
  const std::uint64_t rowBytes = (rowBits + 7) / 8;
  // Writers often leave out the last row's padding, so only its pixels must be there.
  const std::uint64_t needed = srcStride * static_cast<std::uint64_t>(height - 1) + rowBytes;
  if (dataSize < needed)
    fail("BMP pixel data is truncated");

  const std::optional<PixelFormat> direct = directFormat(h);
  Bitmap bitmap(width, height, direct.value_or(PixelFormat::Bgr24), memory);
  const std::size_t used = (static_cast<std::size_t>(width) * bitmap.bitsPerPixel() + 7) / 8;
  std::vector<std::uint8_t> fileRow(direct ? 0 : static_cast<std::size_t>(rowBytes));
  for (std::int32_t k = 0; k < height; ++k) {
    std::uint8_t* dst = bitmap.row(h.topDown ? k : height - 1 - k);
    std::uint8_t* src = direct ? dst : fileRow.data();
    if (data.read(src, static_cast<std::size_t>(rowBytes)) < rowBytes ||
        (k + 1 < height && data.skip(srcStride - rowBytes) < srcStride - rowBytes))
      fail("BMP pixel data is truncated"); // cut short while it was read
    if (!direct)
      convertRow(src, width, h, dst);
    std::memset(dst + used, 0, bitmap.stride() - used);
  }
  return bitmap;
}

// RLE8 and RLE4: runs of one index, absolute runs, end of line, end of picture
// and delta moves, bottom-up. Pixels the stream never sets stay index 0.
// The stream is read up to its end-of-picture code and no further; rows it never reaches cost
// nothing, as the bitmap's zero pages stay untouched.
Bitmap decodeRle(ByteSource& data, const Header& h) {
  const auto width = static_cast<std::int32_t>(h.width);
  const auto height = static_cast<std::int32_t>(h.height);
  const bool nibbles = h.compression == kRle4;
  Bitmap bitmap =
      Bitmap::zeroed(width, height, nibbles ? PixelFormat::Indexed4 : PixelFormat::Indexed8);

  std::int64_t x = 0;
  std::int64_t y = 0; // counted from the bottom row
  const auto next = [&]() -> unsigned {
    const std::span<const std::uint8_t> byte = data.next(1);
    if (byte.empty())
      fail("BMP compressed data is truncated");
    return byte[0];
  };
  std::uint8_t run[255];
  // In RLE4 the i-th pixel of a run takes the high nibble, then the low one, in turn.
  const auto indexIn = [nibbles](unsigned byte, unsigned i) {
    return nibbles ? (i % 2 == 0 ? byte >> 4 : byte & 0x0Fu) : byte;
  };
  const auto put = [&](unsigned count, auto indexAt) {
    if (y >= height || count > width - x)
      fail("BMP compressed data is damaged");
    std::uint8_t* row = bitmap.row(static_cast<std::int32_t>(height - 1 - y));
    for (unsigned i = 0; i < count; ++i, ++x) {
      const unsigned index = indexAt(i);
      if (!nibbles)
        row[x] = static_cast<std::uint8_t>(index);
      else if (x % 2 == 0)
        row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & 0x0Fu) | (index << 4));
      else
        row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & 0xF0u) | index);
    }
  };

  for (;;) {
    const unsigned count = next();
    const unsigned value = next();
    if (count > 0) {
      put(count, [&](unsigned i) { return indexIn(value, i); });
      continue;
    }
    if (value == 0) { // end of line
      x = 0;
      ++y;
    } else if (value == 1) { // end of picture
      return bitmap;
    } else if (value == 2) { // delta: move right and up
      x += next();
      y += next();
    } else { // absolute run, padded to an even number of bytes
      const std::size_t runBytes = nibbles ? (value + 1) / 2 : value;
      if (data.read(run, runBytes) < runBytes)
        fail("BMP compressed data is truncated");
      put(value, [&](unsigned i) { return indexIn(run[nibbles ? i / 2 : i], i); });
      data.skip(runBytes % 2);
    }
    if (x > width || y > height)
      fail("BMP compressed data is damaged");
  }
}

} // namespace

Bitmap decodeBmp(ByteSource& source, PixelMemorySource* memory) {
  Head head(source);
  const Header h = readHeader(head);
  Bitmap::checkSize(h.width, h.height);
  const std::uint64_t offset = pixelOffset(head, h);
  std::vector<PaletteColour> palette;
  if (h.bpp <= 8)
    palette = readPalette(head, h, offset);
  // The head stops where the pixels start, so the source stands at or before them.
  if (offset > source.size() || offset < head.size() ||
      source.skip(offset - head.size()) < offset - head.size())
    fail("BMP pixel data is truncated");

  Bitmap bitmap = h.compression == kRle8 || h.compression == kRle4
                      ? decodeRle(source, h)
                      : decodeRows(source, source.size() - offset, h, memory);
  bitmap.palette() = std::move(palette);
  return bitmap;
}

Bitmap decodeBmp(std::span<const std::uint8_t> bytes, PixelMemorySource* memory) {
  MemorySource source(bytes);
  return decodeBmp(source, memory);
}

} // namespace lantavue
