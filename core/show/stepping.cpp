#include "core/show/stepping.h"

namespace lantavue {

std::int32_t nextIndex(std::int32_t current, std::int32_t count) {
  // Widened so that a stored position at the top of the range cannot overflow.
  const std::int64_t next = std::int64_t{current} + 1;
  return next > count - 1 ? 0 : static_cast<std::int32_t>(next);
}

std::int32_t previousIndex(std::int32_t current, std::int32_t count) {
  const std::int64_t previous = std::int64_t{current} - 1;
  return previous < 0 ? count - 1 : static_cast<std::int32_t>(previous);
}

TimerStep timerStep(std::int32_t current, std::int32_t count, bool allEntries,
                    const std::function<bool(std::int32_t)>& isChecked) {
  std::int32_t index = nextIndex(current, count);
  if (count <= 0)
    return {index, false};
  if (allEntries)
    return {index, true};
  for (std::int32_t examined = 1; examined < count && !isChecked(index); ++examined)
    index = nextIndex(index, count);
  return {index, isChecked(index)};
}

SkipWalk skipMissing(std::int32_t from, std::int32_t count, Step step, bool allEntries,
                     const std::function<bool(std::int32_t)>& isChecked,
                     const std::function<bool(std::int32_t)>& isPresent) {
  SkipWalk walk{from, false, 0};
  for (std::int32_t tried = 1; tried < count; ++tried) {
    ++walk.steps;
    switch (step) {
    case Step::Next:
      walk.index = nextIndex(walk.index, count);
      break;
    case Step::Previous:
      walk.index = previousIndex(walk.index, count);
      break;
    case Step::Timer: {
      const TimerStep timer = timerStep(walk.index, count, allEntries, isChecked);
      walk.index = timer.index;
      if (!timer.show)
        return walk;
      break;
    }
    }
    if (walk.index == from)
      return walk;
    if (isPresent(walk.index)) {
      walk.found = true;
      return walk;
    }
  }
  return walk;
}

} // namespace lantavue
