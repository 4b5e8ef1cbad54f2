#include "view/menu_enabling.h"

#include "show/rotation_marker.h"

namespace lantavue {

MainMenuEnabling mainMenuEnabling(const MenuState& s) {
  const bool listed = s.count > 0;
  // The commands on the selected entry's picture wait while a show runs.
  const bool onSelected = s.selected >= 0 && s.showStopped;
  MainMenuEnabling e{};
  e.savePlaylist = listed;
  e.savePlaylistAs = listed;
  e.undoRotation = onSelected && splitMarker(s.selectedText).degrees != 0;
  e.saveImageAs = onSelected;
  e.renameImage = onSelected;
  e.print = onSelected;
  e.fullScreen = !s.fullScreen;
  e.exitFullScreen = s.fullScreen;
  return e;
}

} // namespace lantavue
