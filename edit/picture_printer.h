#pragma once

#include <QImage>

#include <memory>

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
// pixel, unscaled and uncut by the program (the page edge cuts what does not fit). The job is
// started here and ended also when drawing fails. Throws LantavueError "Bitmap image is not
// valid" for an empty bitmap (after the job has been started and ended, as a failed page is).
void printBitmap(QPrinter& printer, const Bitmap& bitmap);

// The program's one printer. It is made on first use and kept for the whole run, so that what
// the user chose in the print and printer setup dialogs holds for every later print.
class PicturePrinter {
public:
  PicturePrinter();
  ~PicturePrinter();
  PicturePrinter(const PicturePrinter&) = delete;
  PicturePrinter& operator=(const PicturePrinter&) = delete;

  QPrinter& printer();

  // The Print command: the print dialog, then the page. Cancel starts no job.
  void print(Dialogs& dialogs, QWidget* owner, const Bitmap& bitmap);
  // The Printer Setup command: printer, paper and orientation for later prints; prints nothing.
  void setUp(Dialogs& dialogs, QWidget* owner);

private:
  std::unique_ptr<QPrinter> printer_;
};

} // namespace lantavue
