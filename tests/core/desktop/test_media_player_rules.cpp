#include "core/desktop/media_player_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantavue {
namespace {

PlayerButtons buttons(bool running, bool run, bool next, bool previous) {
  PlayerButtons b;
  b.running = running;
  b.runEnabled = run;
  b.nextEnabled = next;
  b.previousEnabled = previous;
  return b;
}

TEST(MediaPlayerRules, PlaybackStatusFollowsTheRunButton) {
  EXPECT_EQ(playbackStatusName(playbackStatus(buttons(true, true, true, true))), "Playing");
  EXPECT_EQ(playbackStatusName(playbackStatus(buttons(false, true, true, true))), "Paused");
  // Before any folder there is nothing to run.
  EXPECT_EQ(playbackStatusName(playbackStatus(buttons(false, false, false, false))), "Stopped");
  // A show that runs on after its folder vanished (the buttons disabled) still plays.
  EXPECT_EQ(playbackStatusName(playbackStatus(buttons(true, false, false, false))), "Playing");
}

TEST(MediaPlayerRules, CommandsPressTheButtonTheCaptionAllows) {
  using C = PlayerCommand;
  using B = ButtonPress;
  struct Case {
    PlayerCommand command;
    bool running;
    ButtonPress paused, whileRunning; // with every button enabled
  };
  const Case cases[] = {
      {C::Play, false, B::Run, B::None},  {C::Pause, false, B::None, B::Run},
      {C::Stop, false, B::None, B::Run},  {C::PlayPause, false, B::Run, B::Run},
      {C::Next, false, B::Next, B::Next}, {C::Previous, false, B::Previous, B::Previous},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.command);
    EXPECT_EQ(buttonFor(c.command, buttons(false, true, true, true)), c.paused) << n;
    EXPECT_EQ(buttonFor(c.command, buttons(true, true, true, true)), c.whileRunning) << n;
    // A disabled button is not pressed, whatever the caption.
    EXPECT_EQ(buttonFor(c.command, buttons(false, false, false, false)), B::None) << n;
    EXPECT_EQ(buttonFor(c.command, buttons(true, false, false, false)), B::None) << n;
  }
  // Each command looks at its own button only.
  EXPECT_EQ(buttonFor(C::Next, buttons(false, false, true, false)), B::Next);
  EXPECT_EQ(buttonFor(C::Previous, buttons(false, false, true, false)), B::None);
  EXPECT_EQ(buttonFor(C::PlayPause, buttons(true, true, false, false)), B::Run);
}

TEST(MediaPlayerRules, AbilitiesFollowTheButtons) {
  const PlayerAbilities none = playerAbilities(buttons(false, false, false, false));
  EXPECT_EQ(none, PlayerAbilities{});
  const PlayerAbilities run = playerAbilities(buttons(true, true, false, false));
  EXPECT_TRUE(run.canPlay && run.canPause && run.canControl);
  EXPECT_FALSE(run.canGoNext || run.canGoPrevious);
  const PlayerAbilities previous = playerAbilities(buttons(false, false, false, true));
  EXPECT_TRUE(previous.canGoPrevious && previous.canControl);
  EXPECT_FALSE(previous.canPlay || previous.canPause || previous.canGoNext);
}

TEST(MediaPlayerRules, ChangedPropertiesNameEachDifference) {
  using Names = std::vector<std::string_view>;
  PlayerSnapshot start;
  PlayerSnapshot opened = start;
  opened.buttons = buttons(false, true, true, true);
  opened.shown = ShownFile{"a.jpg", "/p/a.jpg"};
  EXPECT_EQ(changedPlayerProperties(start, start), Names{});
  EXPECT_EQ(changedPlayerProperties(start, opened),
            (Names{"PlaybackStatus", "Metadata", "CanPlay", "CanPause", "CanGoNext",
                   "CanGoPrevious", "CanControl"}));

  PlayerSnapshot running = opened;
  running.buttons.running = true;
  EXPECT_EQ(changedPlayerProperties(opened, running), Names{"PlaybackStatus"});

  // The same entry's text renamed, or another file found for it, is another picture.
  PlayerSnapshot renamed = opened;
  renamed.shown->entry = "b.jpg";
  EXPECT_EQ(changedPlayerProperties(opened, renamed), Names{"Metadata"});
  PlayerSnapshot found = opened;
  found.shown->path = "/p/A.JPG";
  EXPECT_EQ(changedPlayerProperties(opened, found), Names{"Metadata"});
  PlayerSnapshot cleared = opened;
  cleared.shown.reset();
  EXPECT_EQ(changedPlayerProperties(opened, cleared), Names{"Metadata"});

  PlayerSnapshot onlyNext = opened;
  onlyNext.buttons = buttons(false, false, true, false);
  EXPECT_EQ(changedPlayerProperties(opened, onlyNext),
            (Names{"PlaybackStatus", "CanPlay", "CanPause", "CanGoPrevious"}));
}

TEST(MediaPlayerRules, TrackIdsAreObjectPaths) {
  EXPECT_EQ(pictureTrackId(0), "/org/lantavue/Picture/0");
  EXPECT_EQ(pictureTrackId(18446744073709551615u), "/org/lantavue/Picture/18446744073709551615");
}

} // namespace
} // namespace lantavue
