/*
 * Tests mainMenuEnabling as a plain function from a MenuState to a set of flags, with no window
 * built. Two helpers make the states: one lists three entries with a given selection, the other
 * turns a state into a running show. The File menu cases are a table, and the full-screen flag is
 * varied separately.
 */
#include "view/menu_enabling.h"

#include <gtest/gtest.h>

namespace lantavue {
namespace {

// A selection of -1 means that no entry is selected; the text is then empty.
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

// Takes its state by value, so the caller's copy keeps the show stopped.
MenuState running(MenuState s) {
  s.showStopped = false;
  return s;
}

TEST(MainMenuEnabling, FileMenu) {
  struct Case {
    const char* what;
    MenuState state;
    bool savePlaylist, undoRotation, onPicture;
  };
  // Only ~, + or % as the very first character counts as a rotation mark: ~harbour.jpg can be
  // undone, harbour~1.jpg cannot. A running show switches off undo and the picture commands even
  // for a marked entry, but not saving the playlist.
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
    const MainMenuEnabling e = mainMenuEnabling(c.state);
    EXPECT_EQ(e.savePlaylist, c.savePlaylist) << c.what;
    // The table has one column for both playlist commands and one for the three picture commands,
    // since the items in each group are expected to agree.
    EXPECT_EQ(e.savePlaylistAs, c.savePlaylist) << c.what;
    EXPECT_EQ(e.undoRotation, c.undoRotation) << c.what;
    EXPECT_EQ(e.saveImageAs, c.onPicture) << c.what;
    EXPECT_EQ(e.renameImage, c.onPicture) << c.what;
    EXPECT_EQ(e.print, c.onPicture) << c.what;
  }
}

TEST(MainMenuEnabling, ViewMenuOffersTheOtherMode) {
  // The loop works on a copy of each state, first as it was built, outside full screen, and then
  // with only that flag changed.
  for (MenuState s : {MenuState{}, listed(1, "~a.jpg"), running(listed(1, "a.jpg"))}) {
    EXPECT_TRUE(mainMenuEnabling(s).fullScreen);
    EXPECT_FALSE(mainMenuEnabling(s).exitFullScreen);
    s.fullScreen = true;
    EXPECT_FALSE(mainMenuEnabling(s).fullScreen);
    EXPECT_TRUE(mainMenuEnabling(s).exitFullScreen);
  }
}

TEST(MainMenuEnabling, FullScreenLeavesTheFileMenuAlone) {
  MenuState s = listed(1, "%a.jpg");
  s.fullScreen = true;
  const MainMenuEnabling e = mainMenuEnabling(s);
  EXPECT_TRUE(e.savePlaylist);
  EXPECT_TRUE(e.undoRotation);
  EXPECT_TRUE(e.print);
}

} // namespace
} // namespace lantavue
