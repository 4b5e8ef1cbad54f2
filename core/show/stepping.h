#pragma once

#include <cstdint>
#include <functional>

namespace lantavue {

// The rules that move the show's position through a list of `count` entries.
// They know nothing of windows: the list is only a count and a check-mark test.

// One on, past the last entry back to 0 (an empty list gives 0).
std::int32_t nextIndex(std::int32_t current, std::int32_t count);
// One back, below 0 to the last entry (an empty list gives -1).
std::int32_t previousIndex(std::int32_t current, std::int32_t count);

struct TimerStep {
  std::int32_t index; // the new position
  bool show;          // whether there is an entry to show there
};

// The timed show's step: one on with the same wrap, then, unless every entry is
// wanted, on to the next checked one. The search looks at each entry once at
// most, the start position last, so a single checked entry comes round again.
// With nothing checked it gives up after the pass and shows nothing.
TimerStep timerStep(std::int32_t current, std::int32_t count, bool allEntries,
                    const std::function<bool(std::int32_t)>& isChecked);

// The three steps that pass over a missing picture, each in its own direction of travel.
enum class Step { Next, Previous, Timer };

struct SkipWalk {
  std::int32_t index; // where the walk stopped
  bool found;         // whether a present entry was found there
  std::int32_t steps; // how many steps were taken
};

// Passes over missing pictures from the entry at `from`, already found missing: takes the step
// again and again until isPresent says the entry is there. It tries each entry once at most,
// so it stops after one pass over the list, and it stops when the timer step finds nothing to
// show or comes back to `from`. isPresent may show the entry as a side effect.
SkipWalk skipMissing(std::int32_t from, std::int32_t count, Step step, bool allEntries,
                     const std::function<bool(std::int32_t)>& isChecked,
                     const std::function<bool(std::int32_t)>& isPresent);

} // namespace lantavue
