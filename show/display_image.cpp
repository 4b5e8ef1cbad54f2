#include "show/display_image.h"

#include "platform/bitmap.h"

namespace lantavue {

namespace {

QImage wrap(const Bitmap& b, QImage::Format format) {
  return QImage(b.data(), b.width(), b.height(), static_cast<qsizetype>(b.stride()), format);
}

QList<QRgb> colourTable(const Bitmap& b, int size) {
  QList<QRgb> table(size, qRgb(0, 0, 0));
  for (int i = 0; i < size && i < static_cast<int>(b.palette().size()); ++i)
    table[i] = 0xFF000000u | b.palette()[static_cast<std::size_t>(i)];
  return table;
}

// Four-bit pixels have no Qt format: spread them to one byte each.
QImage fromIndexed4(const Bitmap& b) {
  QImage out(b.width(), b.height(), QImage::Format_Indexed8);
  out.setColorTable(colourTable(b, 16));
  for (int y = 0; y < b.height(); ++y) {
    const std::uint8_t* src = b.row(y);
    uchar* dst = out.scanLine(y);
    for (int x = 0; x < b.width(); ++x)
      dst[x] = (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
  }
  return out;
}

} // namespace

QImage toDisplayImage(const Bitmap& b) {
  if (b.isEmpty())
    return {};
  QImage source;
  switch (b.format()) {
  case PixelFormat::Indexed1:
    source = wrap(b, QImage::Format_Mono);
    source.setColorTable(colourTable(b, 2));
    break;
  case PixelFormat::Indexed4:
    source = fromIndexed4(b);
    break;
  case PixelFormat::Indexed8:
    source = wrap(b, QImage::Format_Indexed8);
    source.setColorTable(colourTable(b, 256));
    break;
  case PixelFormat::Rgb555:
    source = wrap(b, QImage::Format_RGB555);
    break;
  case PixelFormat::Rgb565:
    source = wrap(b, QImage::Format_RGB16);
    break;
  case PixelFormat::Bgr24:
    source = wrap(b, QImage::Format_BGR888);
    break;
  case PixelFormat::Bgrx32:
    source = wrap(b, QImage::Format_RGB32);
    break;
  }
  if (b.format() == PixelFormat::Bgrx32) {
    // The fourth byte of a 32-bit bitmap is unused and may hold anything; Qt takes
    // it for opacity, so it is set here.
    QImage out = source.copy();
    for (int y = 0; y < out.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < out.width(); ++x)
        line[x] |= 0xFF000000u;
    }
    return out;
  }
  // The conversion copies, so the result never points into the bitmap.
  return source.convertToFormat(QImage::Format_RGB32);
}

} // namespace lantavue
