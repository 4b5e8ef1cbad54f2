#include "window/form/window_system.h"

#include <QGuiApplication>

namespace lantavue {

bool clientPlacesWindows() {
  // Qt's Wayland platforms are "wayland" and "wayland-egl".
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace lantavue
