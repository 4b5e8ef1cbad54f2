#pragma once

// Small files that claim huge pictures, and a reading of what the process has read and holds,
// for the checks that such files cost little.

#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <zlib.h>

namespace lantavue::test {

inline void putLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void putBig(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 3; i >= 0; --i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A GIF whose screen is side x side, with a two-colour table and a 1 x 1 picture at 0, 0.
inline std::vector<std::uint8_t> tinyGifOnHugeScreen(std::uint16_t side, std::uint8_t background) {
  std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
  putLittle(gif, side, 2);
  putLittle(gif, side, 2);
  gif.insert(gif.end(), {0x80, background, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x2C});
  putLittle(gif, 0, 4);
  putLittle(gif, 1, 2);
  putLittle(gif, 1, 2);
  gif.insert(gif.end(), {0, 2, 2, 0x44, 0x01, 0, 0x3B});
  return gif;
}

// An RLE8 BMP of side x side whose data ends the picture at once.
inline std::vector<std::uint8_t> emptyRleBmp(std::int32_t side) {
  const std::uint32_t offset = 14 + 40 + 1024;
  std::vector<std::uint8_t> bmp = {'B', 'M'};
  putLittle(bmp, offset + 2, 4);
  putLittle(bmp, 0, 4);
  putLittle(bmp, offset, 4);
  for (const std::uint32_t field : {40u, std::uint32_t(side), std::uint32_t(side)})
    putLittle(bmp, field, 4);
  putLittle(bmp, 1, 2);
  putLittle(bmp, 8, 2);
  for (const std::uint32_t field : {1u, 2u, 0u, 0u, 0u, 0u})
    putLittle(bmp, field, 4);
  for (unsigned i = 0; i < 256; ++i)
    putLittle(bmp, i * 0x010101u, 4);
  bmp.insert(bmp.end(), {0, 1});
  return bmp;
}

inline void putChunk(std::vector<std::uint8_t>& png, const char* type,
                     const std::vector<std::uint8_t>& data) {
  putBig(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  putBig(png, static_cast<std::uint32_t>(
                  crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// A PNG of width x height with the given colour type (depth 8), interlaced or not, whose
// image data is `data` deflated at zlib's best, cut to `keep` bytes when keep is not zero.
inline std::vector<std::uint8_t> png(std::uint32_t width, std::uint32_t height,
                                     std::uint8_t colourType, bool interlaced,
                                     const std::vector<std::uint8_t>& data, std::size_t keep = 0) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  putBig(header, width);
  putBig(header, height);
  header.insert(header.end(), {8, colourType, 0, 0, std::uint8_t(interlaced ? 1 : 0)});
  putChunk(out, "IHDR", header);
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> packed(length);
  compress2(packed.data(), &length, data.data(), static_cast<uLong>(data.size()), 9);
  packed.resize(keep ? std::min<std::size_t>(keep, length) : length);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});
  return out;
}

// One number from a /proc/self file of "name: value" lines.
inline std::uint64_t procSelfValue(const char* file, const std::string& name) {
  std::ifstream in(std::string("/proc/self/") + file);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(name + ":"))
      return std::stoull(line.substr(name.size() + 1));
  return 0;
}

inline std::uint64_t bytesReadSoFar() {
  return procSelfValue("io", "rchar");
}

inline std::uint64_t residentBytes() {
  return procSelfValue("status", "VmRSS") * 1024;
}

} // namespace lantavue::test
