#include "app/app_paths.h"
#include "app/qt_dialogs.h"
#include "form/main_window.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lantavue"));
  QApplication::setApplicationDisplayName(QStringLiteral("Lantavue"));

  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  lantavue::WindowFiles files{
      QString::fromStdString(lantavue::besideProgram(program, ".ini")),
      QString::fromStdString(lantavue::besideProgram(program, ".chm")),
  };
  lantavue::TForm1 form(files, std::make_unique<lantavue::QtDialogs>());
  // The window opens centred on the desktop.
  if (const QScreen* screen = form.screen())
    form.move(screen->availableGeometry().center() - form.frameGeometry().center() + form.pos());
  form.show();
  return QApplication::exec();
}
