#include "core/app/app_paths.h"
#include "core/app/command_line.h"
#include "window/app/application_name.h"
#include "window/app/qt_dialogs.h"
#include "window/form/main_window.h"
#include "window/form/window_system.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  // The command line is ours alone: Qt is given none of it, so a file name can never be taken
  // for one of Qt's own options.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::error_code noFolder;
  const lantavue::CommandLine command =
      lantavue::parseCommandLine(arguments, std::filesystem::current_path(noFolder).string());
  const std::string programName = std::filesystem::path(argv[0]).filename().string();
  switch (command.action) {
  case lantavue::CommandLine::Action::Help:
    std::fputs(lantavue::usageText(programName).c_str(), stdout);
    return 0;
  case lantavue::CommandLine::Action::Version:
    std::printf("Lantavue %s\n", LANTAVUE_VERSION);
    return 0;
  case lantavue::CommandLine::Action::Error:
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", programName.c_str(), command.error.c_str(),
                 programName.c_str());
    return 2;
  case lantavue::CommandLine::Action::Start:
    break;
  }

  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  lantavue::nameApplication();

  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  lantavue::WindowFiles files{
      QString::fromStdString(lantavue::settingsPathOfProgram(program)),
      QString::fromStdString(lantavue::besideProgram(program, ".chm")),
  };
  lantavue::TForm1 form(files, std::make_unique<lantavue::QtDialogs>());
  // The window opens centred on the desktop, where the window system lets it say where; a
  // Wayland compositor places it itself.
  if (const QScreen* screen = form.screen(); screen && lantavue::clientPlacesWindows())
    form.move(screen->availableGeometry().center() - form.frameGeometry().center() + form.pos());
  form.show();
  // Opened once the window is on screen, so its messages and dialogs have their owner there and
  // a picture read in stages is painted as it comes. A window the desktop never maps (started
  // minimised) is not waited for long.
  const QDeadlineTimer mapped(500);
  while (form.windowHandle() != nullptr && !form.windowHandle()->isExposed() &&
         !mapped.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  form.openStartTarget(lantavue::startTargetFor(command.path, lantavue::pathTypeOf(command.path)));
  return QApplication::exec();
}
