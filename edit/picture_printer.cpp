#include "edit/picture_printer.h"

#include "form/dialogs.h"
#include "platform/bitmap.h"
#include "platform/error.h"

#include <QPainter>
#include <QPrinter>

namespace lantavue {

namespace {

// Qt reads every index through the colour table, so it is filled to the format's full size;
// indices past the bitmap's own palette show black, as they do on screen.
QList<QRgb> colourTable(const Bitmap& bitmap, int entries) {
  QList<QRgb> table(entries, qRgb(0, 0, 0));
  const auto& palette = bitmap.palette();
  for (int i = 0; i < entries && i < static_cast<int>(palette.size()); ++i)
    table[i] = 0xFF000000u | (palette[static_cast<std::size_t>(i)] & 0xFFFFFFu);
  return table;
}

QImage sharedImage(const Bitmap& bitmap, QImage::Format format) {
  return QImage(bitmap.data(), bitmap.width(), bitmap.height(),
                static_cast<qsizetype>(bitmap.stride()), format);
}

QImage widenedIndexed4(const Bitmap& bitmap) {
  QImage image(bitmap.width(), bitmap.height(), QImage::Format_Indexed8);
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    const std::uint8_t* in = bitmap.row(y);
    uchar* out = image.scanLine(y);
    for (std::int32_t x = 0; x < bitmap.width(); ++x)
      out[x] = (x & 1) ? (in[x >> 1] & 0x0F) : (in[x >> 1] >> 4);
  }
  return image;
}

} // namespace

QImage printableImage(const Bitmap& bitmap) {
  if (bitmap.isEmpty())
    return {};
  QImage image;
  switch (bitmap.format()) {
  case PixelFormat::Indexed1:
    image = sharedImage(bitmap, QImage::Format_Mono);
    image.setColorTable(colourTable(bitmap, 2));
    return image;
  case PixelFormat::Indexed4:
    image = widenedIndexed4(bitmap);
    image.setColorTable(colourTable(bitmap, 16));
    return image;
  case PixelFormat::Indexed8:
    image = sharedImage(bitmap, QImage::Format_Indexed8);
    image.setColorTable(colourTable(bitmap, 256));
    return image;
  case PixelFormat::Rgb555:
    return sharedImage(bitmap, QImage::Format_RGB555);
  case PixelFormat::Rgb565:
    return sharedImage(bitmap, QImage::Format_RGB16);
  case PixelFormat::Bgr24:
    return sharedImage(bitmap, QImage::Format_BGR888);
  case PixelFormat::Bgrx32:
    // The X byte is not alpha (it is usually 0); Qt's PDF output, the print path on Linux,
    // takes only the colour of a 32-bit RGB pixel, so the rows are shared as they are.
    return sharedImage(bitmap, QImage::Format_RGB32);
  }
  return {};
}

void printBitmap(QPrinter& printer, const Bitmap& bitmap) {
  QPainter page;
  if (!page.begin(&printer))
    throw LantavueError("Printer selected is not valid");
  try {
    if (bitmap.isEmpty())
      throw LantavueError("Bitmap image is not valid");
    // A high-resolution printer's painter works in device dots from the printable area's
    // corner, so drawing at the pixel size puts one dot per pixel. Qt's PDF path (the one
    // print jobs take on Linux) would otherwise re-encode the picture as JPEG.
    page.setRenderHint(QPainter::LosslessImageRendering);
    page.drawImage(QPoint(0, 0), printableImage(bitmap));
  } catch (...) {
    page.end();
    throw;
  }
  if (!page.end())
    throw LantavueError("Printing failed");
}

PicturePrinter::PicturePrinter() = default;
PicturePrinter::~PicturePrinter() = default;

QPrinter& PicturePrinter::printer() {
  if (!printer_)
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void PicturePrinter::print(Dialogs& dialogs, QWidget* owner, const Bitmap& bitmap) {
  if (dialogs.printDialog(owner, printer()))
    printBitmap(printer(), bitmap);
}

void PicturePrinter::setUp(Dialogs& dialogs, QWidget* owner) {
  dialogs.printerSetupDialog(owner, printer());
}

} // namespace lantavue
