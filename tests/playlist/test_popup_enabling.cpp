/*
 * Checks which menu entries are offered for a given MenuState. The picture menu is tested with a
 * table whose states are copies of one another with a single field changed, so a failing row
 * points at the field that matters. The list menu is tested step by step, first on a default state
 * and then on one state that is altered on the way.
 */
#include "playlist/popup_enabling.h"

#include <gtest/gtest.h>

namespace lantavue {
namespace {

TEST(PopupEnabling, PictureMenu) {
  struct Case {
    const char* what;
    MenuState state;
    bool add, remove, saveImageAs;
  };
  const MenuState shownUnchecked{.count = 5,
                                 .selected = 2,
                                 .current = 2,
                                 .currentChecked = false,
                                 .pictureShown = true,
                                 .showStopped = true,
                                 .fullScreen = false};
  MenuState shownChecked = shownUnchecked;
  shownChecked.currentChecked = true;
  MenuState running = shownUnchecked;
  running.showStopped = false;
  MenuState noPicture = shownChecked;
  noPicture.pictureShown = false;
  MenuState outside = shownChecked;
  // Positions run from 0 to count - 1, so with a count of 5 the first one outside the list is 5.
  outside.current = 5;
  MenuState noSelection = shownChecked;
  // Add and remove go by the current entry, save and rename by the selected one. Losing just the
  // selection therefore leaves remove on and turns save off.
  noSelection.selected = -1;
  const Case cases[] = {
      {"unchecked entry shown", shownUnchecked, true, false, true},
      {"checked entry shown", shownChecked, false, true, true},
      {"show running", running, false, false, false},
      {"nothing shown", noPicture, false, false, true},
      {"position outside the list", outside, false, false, true},
      {"no selected entry", noSelection, false, true, false},
  };
  for (const Case& c : cases) {
    const PictureMenuEnabling e = pictureMenuEnabling(c.state);
    EXPECT_EQ(e.add, c.add) << c.what;
    EXPECT_EQ(e.remove, c.remove) << c.what;
    EXPECT_EQ(e.saveImageAs, c.saveImageAs) << c.what;
    // Rename has no column of its own because it must be enabled in the same states as save.
    EXPECT_EQ(e.renameImage, c.saveImageAs) << c.what;
    // No state in the table is in full screen, so each must offer the way in and not the way out,
    // even while the show runs.
    EXPECT_TRUE(e.fullScreen) << c.what;
    EXPECT_FALSE(e.exitFullScreen) << c.what;
  }
  MenuState full = shownChecked;
  full.fullScreen = true;
  EXPECT_FALSE(pictureMenuEnabling(full).fullScreen);
  EXPECT_TRUE(pictureMenuEnabling(full).exitFullScreen);
}

TEST(PopupEnabling, ListMenu) {
  const ListMenuEnabling empty = listMenuEnabling(MenuState{});
  EXPECT_FALSE(empty.checkAll);
  EXPECT_FALSE(empty.uncheckAll);
  EXPECT_FALSE(empty.saveImageAs);
  EXPECT_FALSE(empty.renameImage);

  MenuState listed{.count = 3,
                   .selected = 1,
                   .current = 1,
                   .currentChecked = true,
                   .pictureShown = true,
                   .showStopped = true,
                   .fullScreen = false};
  EXPECT_TRUE(listMenuEnabling(listed).checkAll);
  EXPECT_TRUE(listMenuEnabling(listed).renameImage);
  // Only this field changes, so the results below come from the running show: saving and renaming
  // go, unchecking everything stays.
  listed.showStopped = false;
  EXPECT_TRUE(listMenuEnabling(listed).uncheckAll);
  EXPECT_FALSE(listMenuEnabling(listed).saveImageAs);
  EXPECT_FALSE(listMenuEnabling(listed).renameImage);
}

} // namespace
} // namespace lantavue
