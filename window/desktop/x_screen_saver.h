#pragma once

struct _XDisplay;

namespace lantavue {

// The X server's own screen saver (the MIT-SCREEN-SAVER extension), suspended for as long as
// this asks. Does nothing where the program does not run on X11 or the server lacks the
// extension.
class XScreenSaverSuspension {
public:
  XScreenSaverSuspension();
  ~XScreenSaverSuspension();
  XScreenSaverSuspension(const XScreenSaverSuspension&) = delete;
  XScreenSaverSuspension& operator=(const XScreenSaverSuspension&) = delete;

  void suspend(bool suspended);

private:
  _XDisplay* display_ = nullptr; // null: nothing to suspend
  bool suspended_ = false;
};

} // namespace lantavue
