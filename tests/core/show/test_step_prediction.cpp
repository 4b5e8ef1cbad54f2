#include "core/show/step_prediction.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace lantavue {
namespace {

TEST(StepPrediction, FollowsTheDirectionLastMoved) {
  struct Case {
    Step last;
    bool running;
    Step expected;
  };
  const Case cases[] = {
      {Step::Next, false, Step::Next},         {Step::Next, true, Step::Timer},
      {Step::Previous, false, Step::Previous}, {Step::Previous, true, Step::Previous},
      {Step::Timer, true, Step::Timer},        {Step::Timer, false, Step::Next},
  };
  for (const Case& c : cases)
    EXPECT_EQ(expectedStep(c.last, c.running), c.expected)
        << static_cast<int>(c.last) << " running " << c.running;
}

TEST(StepPrediction, GivesTheEntryTheStepWouldShow) {
  // Five entries, 1 and 3 checked.
  const std::set<std::int32_t> checked{1, 3};
  const auto isChecked = [&checked](std::int32_t i) { return checked.contains(i); };
  struct Case {
    Step step;
    std::int32_t current;
    bool allEntries;
    std::optional<std::int32_t> entry;
  };
  const Case cases[] = {
      {Step::Next, 2, false, 3},
      {Step::Next, 4, false, 0}, // Next takes every entry
      {Step::Previous, 2, false, 1},
      {Step::Previous, 0, false, 4}, // and so does Previous
      {Step::Timer, 3, false, 1},
      {Step::Timer, 1, false, 3}, // only checked ones
      {Step::Timer, 3, true, 4},
      {Step::Timer, 4, true, 0},                // Run All: every one
      {Step::Previous, 7, false, std::nullopt}, // a stored position past the end
  };
  for (const Case& c : cases)
    EXPECT_EQ(entryAfterStep(c.step, c.current, 5, c.allEntries, isChecked), c.entry)
        << static_cast<int>(c.step) << " from " << c.current;
}

TEST(StepPrediction, NothingWhenTheStepWouldShowNothing) {
  const auto none = [](std::int32_t) { return false; };
  EXPECT_EQ(entryAfterStep(Step::Next, 0, 0, true, none), std::nullopt);
  EXPECT_EQ(entryAfterStep(Step::Timer, 0, 0, true, none), std::nullopt);
  EXPECT_EQ(entryAfterStep(Step::Timer, 2, 5, false, none), std::nullopt)
      << "Run Playlist with nothing checked";
  EXPECT_EQ(entryAfterStep(Step::Next, 2, 5, false, none), 3) << "Next ignores check marks";
}

} // namespace
} // namespace lantavue
