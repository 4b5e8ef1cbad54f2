#include "core/app/menu_enabling.h"

#include "core/show/rotation_marker.h"

namespace lantavue {

bool isEnabled(MenuRule rule, const MenuState& s) {
  // The commands on the selected entry's picture wait while a show runs.
  const bool onSelected = s.selected >= 0 && s.showStopped;
  // Add and Remove act on the shown entry's check mark.
  const bool onShownEntry = s.pictureShown && s.current >= 0 && s.current < s.count;
  switch (rule) {
  case MenuRule::Listed:
    return s.count > 0;
  case MenuRule::OnSelected:
    return onSelected;
  case MenuRule::UndoRotation:
    return onSelected && splitMarker(s.selectedText).degrees != 0;
  case MenuRule::AddToPlaylist:
    return onShownEntry && !s.currentChecked && s.showStopped;
  case MenuRule::RemoveFromPlaylist:
    // Offered exactly where Add is not, and never while a show runs.
    return onShownEntry && !isEnabled(MenuRule::AddToPlaylist, s) && s.showStopped;
  case MenuRule::NormalScreen:
    return !s.fullScreen;
  case MenuRule::FullScreen:
    return s.fullScreen;
  case MenuRule::HelpFile:
    return s.helpFileExists;
  }
  return false;
}

} // namespace lantavue
