/*
 * Builds a BMP in memory by appending header fields and then rows of pixels, least significant
 * byte first whatever the machine's byte order.
 */
#include "support/temp_folder.h"

namespace lantavue::test {

namespace {

void put32(QByteArray& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(QByteArray& b, std::uint16_t v) {
  b.append(static_cast<char>(v & 0xFF));
  b.append(static_cast<char>(v >> 8));
}

} // namespace

QByteArray solidBmp(int width, int height, std::uint32_t rgb) {
  // Rows are padded to a multiple of four bytes: at width 3, 9 bytes become (9 + 3) / 4 * 4 = 12,
  // at width 4 the 12 need no padding.
  const int stride = (width * 3 + 3) / 4 * 4;
  QByteArray b("BM");
  put32(b, 54 + stride * height);
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);
  put32(b, static_cast<std::uint32_t>(width));
  put32(b, static_cast<std::uint32_t>(height));
  put16(b, 1);
  put16(b, 24);
  for (int i = 0; i < 6; ++i)
    put32(b, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      b.append(static_cast<char>(rgb & 0xFF));
      b.append(static_cast<char>((rgb >> 8) & 0xFF));
      b.append(static_cast<char>((rgb >> 16) & 0xFF));
    }
    b.append(QByteArray(stride - width * 3, '\0'));
  }
  return b;
}

} // namespace lantavue::test
