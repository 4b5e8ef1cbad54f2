// The Help menu: the help file handed to the desktop, and About.
#include "window/form/dialogs.h"
#include "window/form/main_window.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace lantavue {

namespace {

// A folder of that name is no help file.
bool isFile(const QString& path) {
  return QFileInfo(path).isFile();
}

} // namespace

void TForm1::connectHelp() {
  openUrl_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  wire(Help2, &QAction::triggered, &TForm1::Help2Click);
  wire(About1, &QAction::triggered, &TForm1::About1Click);
}

void TForm1::Help2Click() {
  // Asked again: a file that vanished after the menu opened is not handed over. Whether the
  // desktop has a viewer for it, and whether that starts, is not reported.
  if (isFile(files_.helpPath))
    openUrl_(QUrl::fromLocalFile(files_.helpPath));
}

void TForm1::About1Click() {
  // One line: the name and description, a blank, and the notice.
  dialogs_->showScreenCentredMessage(
      this, QStringLiteral("Lantavue - image viewer (c) the Lantavue developers, "
                           "given as it is, without any warranty."));
}

} // namespace lantavue
