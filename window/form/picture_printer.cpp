#include "window/form/picture_printer.h"

#include "core/base/error.h"
#include "core/picture/bitmap.h"
#include "window/form/dialogs.h"

#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <utility>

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

void printBitmap(QPrinter& printer, const Bitmap& bitmap, std::optional<PrinterResolution> dots) {
  QPainter page;
  if (!page.begin(&printer))
    throw LantavueError("Printer selected is not valid");
  try {
    if (bitmap.isEmpty())
      throw LantavueError("Bitmap image is not valid");
    // A high-resolution printer's painter works in units of 1 / resolution inch from the
    // printable area's corner, so a pixel spans resolution / dots units each way: one unit
    // where the printer's dots are the QPrinter's. Qt's PDF path (the one print jobs take on
    // Linux) places the picture's own pixels at that size, and would otherwise re-encode them
    // as JPEG.
    const double units = printer.resolution();
    const QSizeF pixel = dots ? QSizeF(units / dots->across, units / dots->down) : QSizeF(1, 1);
    page.setRenderHint(QPainter::LosslessImageRendering);
    page.drawImage(QRectF(0, 0, bitmap.width() * pixel.width(), bitmap.height() * pixel.height()),
                   printableImage(bitmap));
  } catch (...) {
    page.end();
    throw;
  }
  if (!page.end())
    throw LantavueError("Printing failed");
}

PicturePrinter::PicturePrinter(PrinterResolutionSource ownResolution)
    : ownResolution_(std::move(ownResolution)) {}
PicturePrinter::~PicturePrinter() = default;

QPrinter& PicturePrinter::printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    qtResolution_ = printer_->resolution();
  }
  return *printer_;
}

void PicturePrinter::print(Dialogs& dialogs, QWidget* owner, const Bitmap& bitmap) {
  if (!dialogs.printDialog(owner, printer()))
    return;
  takeOwnResolution();
  printBitmap(printer(), bitmap, pageDots_);
}

void PicturePrinter::setUp(Dialogs& dialogs, QWidget* owner) {
  dialogs.printerSetupDialog(owner, printer());
  takeOwnResolution();
}

void PicturePrinter::takeOwnResolution() {
  QPrinter& chosen = printer();
  const std::optional<PrinterResolution> own = ownResolution_(chosen);
  if (!own) {
    // Qt's figure again, in place of the printer's chosen before.
    if (pageDots_)
      chosen.setResolution(qtResolution_);
    pageDots_.reset();
    return;
  }
  // A landscape page runs across the sheet's feed, so its dots across are the sheet's down.
  pageDots_ = chosen.pageLayout().orientation() == QPageLayout::Landscape
                  ? PrinterResolution{own->down, own->across}
                  : *own;
  chosen.setResolution(static_cast<int>(std::lround(pageDots_->across)));
}

} // namespace lantavue
