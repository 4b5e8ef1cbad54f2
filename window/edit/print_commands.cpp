// Print and Printer Setup, on the program's one printer.
#include "window/form/main_window.h"
#include "window/form/picture_area.h"
#include "window/form/picture_printer.h"

#include <QAction>

namespace lantavue {

void TForm1::connectPrintCommands() {
  picturePrinter_ = std::make_unique<PicturePrinter>();
  wire(Print, &QAction::triggered, &TForm1::PrintClick);
  wire(PrinterSetup1, &QAction::triggered, &TForm1::PrinterSetup1Click);
}

// An empty picture area fails with "Bitmap image is not valid", shown by the error guard.
void TForm1::PrintClick() {
  picturePrinter_->print(*dialogs_, this, Image1->bitmap());
}

void TForm1::PrinterSetup1Click() {
  picturePrinter_->setUp(*dialogs_, this);
}

} // namespace lantavue
