#pragma once

#include <cstdint>
#include <string>

namespace lantavue {

// What the context menus and the File and View menus read when they open.
struct MenuState {
  std::int32_t count = 0;      // entries in the picture list
  std::int32_t selected = -1;  // the list's selected entry, -1 for none
  std::int32_t current = 0;    // the shown entry's position
  bool currentChecked = false; // its check mark, when it names an entry
  bool pictureShown = false;   // the picture area holds a picture of some width
  bool showStopped = true;     // the Run button reads "Run"
  bool fullScreen = false;
  std::string selectedText; // the selected entry's text (UTF-8), empty without one
};

struct PictureMenuEnabling {
  bool add, remove, exitFullScreen, fullScreen, saveImageAs, renameImage;
};

struct ListMenuEnabling {
  bool checkAll, uncheckAll, saveImageAs, renameImage;
};

PictureMenuEnabling pictureMenuEnabling(const MenuState& state);
ListMenuEnabling listMenuEnabling(const MenuState& state);

} // namespace lantavue
