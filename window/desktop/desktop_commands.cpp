// The window on the desktop: the screen kept awake while a show runs.
#include "window/desktop/screen_awake.h"
#include "window/form/main_window.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace lantavue {

void DesktopDeleter::operator()(ScreenAwake* screen) const {
  delete screen;
}

namespace {

// How the portal knows which window asks; only an X11 window has a name it can use.
QString portalWindowHandle(QWidget* window) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    return {};
  return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
}

} // namespace

void TForm1::connectDesktop() {
  const QDBusConnection bus = QDBusConnection::sessionBus();
  screenAwake_.reset(new ScreenAwake(bus, portalWindowHandle(this)));
}

void TForm1::runStateChanged() {
  if (screenAwake_)
    screenAwake_->keepAwake(showRunning());
}

void TForm1::leaveDesktop() {
  screenAwake_.reset();
}

} // namespace lantavue
