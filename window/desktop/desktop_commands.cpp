// The window on the desktop: the screen kept awake while a show runs, and the desktop's player
// controls (media keys, the panel's player) driving the show.
#include "window/desktop/media_player.h"
#include "window/desktop/screen_awake.h"
#include "window/form/file_name_text.h"
#include "window/form/main_window.h"

#include <QApplication>
#include <QDBusConnection>
#include <QPushButton>

#include <filesystem>

namespace lantavue {

void DesktopDeleter::operator()(ScreenAwake* screen) const {
  delete screen;
}

void DesktopDeleter::operator()(MediaPlayer* player) const {
  delete player;
}

namespace {

// How the portal knows which window asks; only an X11 window has a name it can use.
QString portalWindowHandle(QWidget* window) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    return {};
  return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
}

std::string workingFolder() {
  std::error_code noFolder;
  return std::filesystem::current_path(noFolder).string();
}

} // namespace

void TForm1::connectDesktop() {
  const QDBusConnection bus = QDBusConnection::sessionBus();
  screenAwake_.reset(new ScreenAwake(bus, portalWindowHandle(this)));

  const auto buttons = [this] {
    return PlayerButtons{showRunning(), btnRun->isEnabled(), btnNext->isEnabled(),
                         btnPrevious->isEnabled()};
  };
  MediaPlayer::Window window;
  window.snapshot = [this, buttons] {
    PlayerSnapshot s;
    s.buttons = buttons();
    // The title as the screen shows the entry's name.
    if (shownPicture_)
      s.shown = ShownFile{shownNamePrefix(shownPicture_->entry).toStdString(), shownPicture_->path};
    return s;
  };
  // A command from the desktop is a click: in the error guard, and not while a dialog of the
  // window waits for its answer, as the window takes no clicks then (a Quit during the close
  // question would ask it again).
  window.command = [this, buttons](PlayerCommand command) {
    if (QApplication::activeModalWidget())
      return;
    guarded([this, buttons, command] {
      switch (buttonFor(command, buttons())) {
      case ButtonPress::Run:
        btnRunClick();
        break;
      case ButtonPress::Next:
        btnNextClick();
        break;
      case ButtonPress::Previous:
        btnPreviousClick();
        break;
      case ButtonPress::None:
        break;
      }
    });
  };
  window.raise = [this] {
    guarded([this] {
      setWindowState(windowState() & ~Qt::WindowMinimized);
      raise();
      activateWindow();
    });
  };
  window.quit = [this] {
    if (!QApplication::activeModalWidget())
      guarded([this] { Exit1Click(); });
  };
  window.workingFolder = workingFolder();
  mediaPlayer_.reset(new MediaPlayer(bus, std::move(window)));
}

void TForm1::runStateChanged() {
  if (screenAwake_)
    screenAwake_->keepAwake(showRunning());
}

void TForm1::desktopLooksAgain() {
  if (mediaPlayer_)
    mediaPlayer_->refresh();
}

void TForm1::leaveDesktop() {
  screenAwake_.reset();
  mediaPlayer_.reset();
}

} // namespace lantavue
