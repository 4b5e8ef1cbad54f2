#pragma once

#include <cstdint>
#include <string>

namespace lantavue {

// What the menus read when one of them opens.
struct MenuState {
  std::int32_t count = 0;      // entries in the picture list
  std::int32_t selected = -1;  // the list's selected entry, -1 for none
  std::int32_t current = 0;    // the shown entry's position
  bool currentChecked = false; // its check mark, when it names an entry
  bool pictureShown = false;   // the picture area holds a picture of some width
  bool showStopped = true;     // the Run button reads "Run"
  bool fullScreen = false;
  bool helpFileExists = false;
  std::string selectedText; // the selected entry's text (UTF-8), at least its first character
};

// The rules by which menu items are enabled each time their menu opens. Items of one command
// follow one rule wherever they stand (the three Save Image As items, say); items not named
// here are always enabled.
enum class MenuRule {
  Listed,             // Save Playlist, Save Playlist As, Check All, Uncheck All
  OnSelected,         // Save Image As, Rename Image, Print
  UndoRotation,       // Undo Rotation
  AddToPlaylist,      // Add To Playlist
  RemoveFromPlaylist, // Remove From Playlist
  NormalScreen,       // Full Screen
  FullScreen,         // Exit Full Screen
  HelpFile,           // Help
};

bool isEnabled(MenuRule rule, const MenuState& state);

} // namespace lantavue
