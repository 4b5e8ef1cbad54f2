#include "window/desktop/x_screen_saver.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// Last: Xlib's macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace lantavue {

namespace {

// Suspending came with version 1.1 of the extension. Without it the request would be an X
// error, which ends the program.
bool canSuspend(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  return XScreenSaverQueryExtension(display, &eventBase, &errorBase) &&
         XScreenSaverQueryVersion(display, &major, &minor) &&
         (major > 1 || (major == 1 && minor >= 1));
}

} // namespace

XScreenSaverSuspension::XScreenSaverSuspension() {
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (display && canSuspend(display))
    display_ = display;
}

XScreenSaverSuspension::~XScreenSaverSuspension() {
  suspend(false);
}

void XScreenSaverSuspension::suspend(bool suspended) {
  if (!display_ || suspended == suspended_)
    return;
  suspended_ = suspended;
  // The server counts suspensions per client and ends them when the client goes.
  XScreenSaverSuspend(display_, suspended ? True : False);
  XFlush(display_);
}

} // namespace lantavue
