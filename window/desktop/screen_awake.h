#pragma once

#include "window/desktop/dbus_inhibition.h"
#include "window/desktop/x_screen_saver.h"

#include <QDBusConnection>
#include <QString>

namespace lantavue {

// Keeps the screen from blanking or locking while a show runs, in every way the session
// offers: the desktop's screen saver (org.freedesktop.ScreenSaver), the desktop portal's
// idle inhibition, and the X server's own screen saver. Each is optional; a session without
// one shows nothing of its absence.
class ScreenAwake {
public:
  // `windowHandle` names the window to the portal ("x11:<id>", or empty where it has none).
  ScreenAwake(QDBusConnection bus, const QString& windowHandle);
  ~ScreenAwake();
  ScreenAwake(const ScreenAwake&) = delete;
  ScreenAwake& operator=(const ScreenAwake&) = delete;

  void keepAwake(bool awake);

private:
  DBusInhibition screenSaver_;
  DBusInhibition portal_;
  XScreenSaverSuspension xScreenSaver_;
};

} // namespace lantavue
