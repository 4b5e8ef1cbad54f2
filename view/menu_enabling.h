#pragma once

#include "playlist/popup_enabling.h"

namespace lantavue {

// The File and View menus' items whose enabling depends on the state when the menu opens; every
// other item of these menus is always enabled.
struct MainMenuEnabling {
  // File menu
  bool savePlaylist, savePlaylistAs, undoRotation, saveImageAs, renameImage, print;
  // View menu
  bool fullScreen, exitFullScreen;
};

MainMenuEnabling mainMenuEnabling(const MenuState& state);

} // namespace lantavue
