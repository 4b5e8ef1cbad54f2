#include "core/show/stepping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace lantavue {
namespace {

TEST(Stepping, NextAndPreviousWrapAtBothEnds) {
  struct Case {
    std::int32_t current, count, next, previous;
  };
  const Case cases[] = {
      {4, 5, 0, 3}, // past the last entry back to the first
      {0, 5, 1, 4}, // below the first to the last
      {2, 5, 3, 1},
      {0, 1, 0, 0},   // a single entry stays put
      {0, 0, 0, -1},  // an empty list: Next gives 0, Previous one less
      {-1, 0, 0, -1}, // Previous keeps giving -1 on an empty list
      {9, 5, 0, 8},   // a stored position past the end is wrapped by Next only
      {2147483647, 5, 0, 2147483646},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nextIndex(c.current, c.count), c.next) << c.current << "/" << c.count;
    EXPECT_EQ(previousIndex(c.current, c.count), c.previous) << c.current << "/" << c.count;
  }
}

std::vector<std::int32_t> timerSequence(std::int32_t start, const std::set<std::int32_t>& checked,
                                        std::int32_t count, bool all, int steps) {
  std::vector<std::int32_t> shown;
  std::int32_t current = start;
  for (int i = 0; i < steps; ++i) {
    const TimerStep step =
        timerStep(current, count, all, [&](std::int32_t e) { return checked.count(e) > 0; });
    current = step.index;
    shown.push_back(step.show ? current : -100);
  }
  return shown;
}

TEST(Stepping, TimerStepFollowsTheShowMode) {
  // Only entries 1 and 3 of five checked, starting on 3.
  EXPECT_EQ(timerSequence(3, {1, 3}, 5, false, 3), (std::vector<std::int32_t>{1, 3, 1}));
  // A single checked entry comes round again and again.
  EXPECT_EQ(timerSequence(3, {3}, 5, false, 3), (std::vector<std::int32_t>{3, 3, 3}));
  // "Run All" takes every entry, checked or not.
  EXPECT_EQ(timerSequence(3, {1, 3}, 5, true, 4), (std::vector<std::int32_t>{4, 0, 1, 2}));
}

TEST(Stepping, TimerStepWithNothingToShow) {
  // Nothing checked: one pass, then nothing is shown and the position is not lost.
  int asked = 0;
  const TimerStep none = timerStep(2, 5, false, [&](std::int32_t) {
    ++asked;
    return false;
  });
  EXPECT_FALSE(none.show);
  EXPECT_GE(none.index, 0);
  EXPECT_LT(none.index, 5);
  EXPECT_LE(asked, 6);

  const TimerStep empty = timerStep(3, 0, false, [](std::int32_t) { return true; });
  EXPECT_FALSE(empty.show);
  EXPECT_EQ(empty.index, 0);
}

// A list of `count` entries where `present` and `checked` say which files exist and which
// entries are checked; records every entry the walk looks at.
struct WalkList {
  std::int32_t count;
  std::set<std::int32_t> present;
  std::set<std::int32_t> checked;
  std::vector<std::int32_t> looked;

  SkipWalk walk(std::int32_t from, Step step, bool all = false) {
    return skipMissing(
        from, count, step, all, [this](std::int32_t i) { return checked.count(i) > 0; },
        [this](std::int32_t i) {
          looked.push_back(i);
          return present.count(i) > 0;
        });
  }
};

TEST(SkipWalk, PassesOverMissingEntriesInTheStepsDirection) {
  struct Case {
    const char* what;
    Step step;
    bool all;
    std::set<std::int32_t> checked;
    std::int32_t from, index;
    std::vector<std::int32_t> looked;
  };
  // Six entries; 0, 3 and 5 are there, 1, 2 and 4 are missing.
  const Case cases[] = {
      {"forward", Step::Next, false, {}, 1, 3, {2, 3}},
      {"forward over the end", Step::Next, false, {}, 4, 5, {5}},
      {"backward", Step::Previous, false, {}, 2, 0, {1, 0}},
      {"backward over the start", Step::Previous, false, {}, 1, 0, {0}},
      {"timer, Run All", Step::Timer, true, {}, 1, 3, {2, 3}},
      {"timer, Run Playlist", Step::Timer, false, {1, 4, 5}, 1, 5, {4, 5}},
      {"timer, present but unchecked entries are passed, back round to the start",
       Step::Timer,
       false,
       {1, 2},
       1,
       1,
       {2}},
  };
  for (const Case& c : cases) {
    WalkList list{6, {0, 3, 5}, c.checked, {}};
    const SkipWalk walk = list.walk(c.from, c.step, c.all);
    EXPECT_EQ(walk.index, c.index) << c.what;
    EXPECT_EQ(list.looked, c.looked) << c.what;
  }
}

TEST(SkipWalk, FindsTheOnePresentEntry) {
  WalkList list{5, {2}, {}, {}};
  const SkipWalk walk = list.walk(3, Step::Next);
  EXPECT_TRUE(walk.found);
  EXPECT_EQ(walk.index, 2);
  EXPECT_EQ(list.looked, (std::vector<std::int32_t>{4, 0, 1, 2}));
}

TEST(SkipWalk, AllMissingEndsAfterOnePass) {
  for (const Step step : {Step::Next, Step::Previous, Step::Timer}) {
    WalkList list{7, {}, {}, {}};
    const SkipWalk walk = list.walk(3, step, true);
    EXPECT_FALSE(walk.found);
    // Every other entry is looked at once; the one it began on is not tried again.
    EXPECT_EQ(list.looked.size(), 6u);
    EXPECT_EQ(std::set<std::int32_t>(list.looked.begin(), list.looked.end()).size(), 6u);
    EXPECT_EQ(std::count(list.looked.begin(), list.looked.end(), 3), 0);
    EXPECT_EQ(walk.steps, 6);
  }
}

TEST(SkipWalk, TimerStopsWhenTheShowModeAllowsNoOtherEntry) {
  // Run Playlist with only the starting entry checked: the step comes back to it at once.
  WalkList single{5, {0, 1, 2, 4}, {3}, {}};
  const SkipWalk back = single.walk(3, Step::Timer);
  EXPECT_FALSE(back.found);
  EXPECT_EQ(back.index, 3);
  EXPECT_TRUE(single.looked.empty());

  // Nothing checked at all: nothing to show, nothing looked at.
  WalkList none{5, {0, 1, 2, 4}, {}, {}};
  EXPECT_FALSE(none.walk(3, Step::Timer).found);
  EXPECT_TRUE(none.looked.empty());
}

TEST(SkipWalk, ASingleEntryOrAnEmptyListTakesNoStep) {
  for (const std::int32_t count : {0, 1}) {
    WalkList list{count, {}, {}, {}};
    const SkipWalk walk = list.walk(0, Step::Next);
    EXPECT_FALSE(walk.found);
    EXPECT_EQ(walk.steps, 0);
    EXPECT_TRUE(list.looked.empty());
  }
}

} // namespace
} // namespace lantavue
