#include "playlist/popup_enabling.h"

namespace lantavue {

PictureMenuEnabling pictureMenuEnabling(const MenuState& s) {
  const bool onEntry = s.pictureShown && s.current >= 0 && s.current < s.count;
  PictureMenuEnabling e{};
  e.add = onEntry && !s.currentChecked && s.showStopped;
  // Remove is offered exactly where Add is not, and never while a show runs.
  e.remove = onEntry && !e.add && s.showStopped;
  e.exitFullScreen = s.fullScreen;
  e.fullScreen = !s.fullScreen;
  e.saveImageAs = s.selected >= 0 && s.showStopped;
  e.renameImage = e.saveImageAs;
  return e;
}

ListMenuEnabling listMenuEnabling(const MenuState& s) {
  ListMenuEnabling e{};
  e.checkAll = s.count > 0;
  e.uncheckAll = s.count > 0;
  e.saveImageAs = s.selected >= 0 && s.showStopped;
  e.renameImage = e.saveImageAs;
  return e;
}

} // namespace lantavue
