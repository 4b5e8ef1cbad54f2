#pragma once

#include "window/form/cups_resolution.h"

#include <QImage>

#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace lantavue {

class Bitmap;
class Dialogs;

// The bitmap as Qt takes it for drawing, in the bitmap's own pixel format where Qt has one
// (1 and 8 bits with the palette, 5-5-5, 5-6-5, 24 and 32 bits), sharing the bitmap's rows, so
// the bitmap must outlive the image. 4-bit pixels, which Qt cannot hold, are widened to 8 bits
// with the same palette.
QImage printableImage(const Bitmap& bitmap);

// Prints one page: the bitmap at the top-left corner of the printable area, one printer dot per
// pixel, unscaled and uncut by the program (the page edge cuts what does not fit). `dots` is the
// printer's own resolution across and down the page; without it, the QPrinter's resolution
// stands for both. The job is started here and ended also when drawing fails. Throws
// LantavueError "Bitmap image is not valid" for an empty bitmap (after the job has been started
// and ended, as a failed page is).
void printBitmap(QPrinter& printer, const Bitmap& bitmap,
                 std::optional<PrinterResolution> dots = std::nullopt);

// The program's one printer. It is made on first use and kept for the whole run, so that what
// the user chose in the print and printer setup dialogs holds for every later print. Qt gives
// every printer the same resolution, so after each dialog the printer is set to the chosen
// printer's own, as `ownResolution` tells it, and back to Qt's where it cannot be told.
class PicturePrinter {
public:
  explicit PicturePrinter(PrinterResolutionSource ownResolution = cupsPrinterResolution);
  ~PicturePrinter();
  PicturePrinter(const PicturePrinter&) = delete;
  PicturePrinter& operator=(const PicturePrinter&) = delete;

  QPrinter& printer();

  // The Print command: the print dialog, then the page. Cancel starts no job.
  void print(Dialogs& dialogs, QWidget* owner, const Bitmap& bitmap);
  // The Printer Setup command: printer, paper and orientation for later prints; prints nothing.
  void setUp(Dialogs& dialogs, QWidget* owner);

private:
  void takeOwnResolution();

  PrinterResolutionSource ownResolution_;
  std::unique_ptr<QPrinter> printer_;
  int qtResolution_ = 0;                      // what Qt gave the printer when it was made
  std::optional<PrinterResolution> pageDots_; // the chosen printer's, across and down the page
};

} // namespace lantavue
