#include "core/app/menu_enabling.h"

#include <gtest/gtest.h>

namespace lantavue {
namespace {

bool on(MenuRule rule, const MenuState& s) {
  return isEnabled(rule, s);
}

MenuState listed(std::int32_t selected, std::string text) {
  return MenuState{.count = 3,
                   .selected = selected,
                   .current = 0,
                   .currentChecked = true,
                   .pictureShown = true,
                   .showStopped = true,
                   .fullScreen = false,
                   .selectedText = std::move(text)};
}

MenuState running(MenuState s) {
  s.showStopped = false;
  return s;
}

TEST(MenuEnabling, FileMenu) {
  struct Case {
    const char* what;
    MenuState state;
    bool savePlaylist, undoRotation, onPicture;
  };
  const Case cases[] = {
      {"empty list", MenuState{}, false, false, false},
      {"entries, none selected", listed(-1, ""), true, false, false},
      {"plain entry selected", listed(1, "harbour.jpg"), true, false, true},
      {"quarter turn clockwise", listed(1, "~harbour.jpg"), true, true, true},
      {"half turn", listed(1, "+harbour.jpg"), true, true, true},
      {"quarter turn anticlockwise", listed(1, "%harbour.jpg"), true, true, true},
      {"a marker character later in the name", listed(1, "harbour~1.jpg"), true, false, true},
      {"another first character", listed(1, "#harbour.jpg"), true, false, true},
      {"show running, plain entry", running(listed(1, "harbour.jpg")), true, false, false},
      {"show running, marked entry", running(listed(1, "+harbour.jpg")), true, false, false},
      {"show running, none selected", running(listed(-1, "")), true, false, false},
  };
  for (const Case& c : cases) {
    // Save Playlist and Save Playlist As; Save Image As, Rename Image and Print.
    EXPECT_EQ(on(MenuRule::Listed, c.state), c.savePlaylist) << c.what;
    EXPECT_EQ(on(MenuRule::UndoRotation, c.state), c.undoRotation) << c.what;
    EXPECT_EQ(on(MenuRule::OnSelected, c.state), c.onPicture) << c.what;
  }
}

TEST(MenuEnabling, ViewMenuOffersTheOtherMode) {
  for (MenuState s : {MenuState{}, listed(1, "~a.jpg"), running(listed(1, "a.jpg"))}) {
    EXPECT_TRUE(on(MenuRule::NormalScreen, s));
    EXPECT_FALSE(on(MenuRule::FullScreen, s));
    s.fullScreen = true;
    EXPECT_FALSE(on(MenuRule::NormalScreen, s));
    EXPECT_TRUE(on(MenuRule::FullScreen, s));
  }
}

TEST(MenuEnabling, FullScreenLeavesTheFileMenuAlone) {
  MenuState s = listed(1, "%a.jpg");
  s.fullScreen = true;
  EXPECT_TRUE(on(MenuRule::Listed, s));
  EXPECT_TRUE(on(MenuRule::UndoRotation, s));
  EXPECT_TRUE(on(MenuRule::OnSelected, s));
}

TEST(MenuEnabling, PictureMenu) {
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
  outside.current = 5;
  MenuState noSelection = shownChecked;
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
    EXPECT_EQ(on(MenuRule::AddToPlaylist, c.state), c.add) << c.what;
    EXPECT_EQ(on(MenuRule::RemoveFromPlaylist, c.state), c.remove) << c.what;
    // Save Image As and Rename Image.
    EXPECT_EQ(on(MenuRule::OnSelected, c.state), c.saveImageAs) << c.what;
    EXPECT_TRUE(on(MenuRule::NormalScreen, c.state)) << c.what;
    EXPECT_FALSE(on(MenuRule::FullScreen, c.state)) << c.what;
  }
  MenuState full = shownChecked;
  full.fullScreen = true;
  EXPECT_FALSE(on(MenuRule::NormalScreen, full));
  EXPECT_TRUE(on(MenuRule::FullScreen, full));
}

TEST(MenuEnabling, ListMenu) {
  // Check All and Uncheck All; Save Image As and Rename Image.
  EXPECT_FALSE(on(MenuRule::Listed, MenuState{}));
  EXPECT_FALSE(on(MenuRule::OnSelected, MenuState{}));

  MenuState listed{.count = 3,
                   .selected = 1,
                   .current = 1,
                   .currentChecked = true,
                   .pictureShown = true,
                   .showStopped = true,
                   .fullScreen = false};
  EXPECT_TRUE(on(MenuRule::Listed, listed));
  EXPECT_TRUE(on(MenuRule::OnSelected, listed));
  listed.showStopped = false;
  EXPECT_TRUE(on(MenuRule::Listed, listed));
  EXPECT_FALSE(on(MenuRule::OnSelected, listed));
}

TEST(MenuEnabling, HelpMenuOffersHelpWhenItsFileIsThere) {
  MenuState s = listed(1, "a.jpg");
  EXPECT_FALSE(on(MenuRule::HelpFile, s));
  s.helpFileExists = true;
  EXPECT_TRUE(on(MenuRule::HelpFile, s));
  EXPECT_TRUE(on(MenuRule::HelpFile, running(s)));
}

} // namespace
} // namespace lantavue
