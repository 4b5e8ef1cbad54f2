#include "core/view/window_restore.h"

namespace lantavue {

WindowRestore restoreFromFullScreen(const ScreenRect& savedOuter, const FrameWidths& frame,
                                    bool wasMaximised, bool clientPlacesWindows) {
  const ScreenRect inner{savedOuter.left + frame.left, savedOuter.top + frame.top,
                         savedOuter.width - frame.left - frame.right,
                         savedOuter.height - frame.top - frame.bottom};
  if (clientPlacesWindows)
    return {.maximised = false, .placed = true, .inner = inner};
  return {.maximised = wasMaximised, .placed = false, .inner = inner};
}

} // namespace lantavue
