#include "show/stepping.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace lantavue
