#include "core/show/step_prediction.h"

namespace lantavue {

Step expectedStep(Step lastStep, bool showRunning) {
  if (lastStep == Step::Previous)
    return Step::Previous;
  return showRunning ? Step::Timer : Step::Next;
}

std::optional<std::int32_t> entryAfterStep(Step step, std::int32_t current, std::int32_t count,
                                           bool allEntries,
                                           const std::function<bool(std::int32_t)>& isChecked) {
  if (count <= 0)
    return std::nullopt;
  std::int32_t index = 0;
  switch (step) {
  case Step::Next:
    index = nextIndex(current, count);
    break;
  case Step::Previous:
    index = previousIndex(current, count);
    break;
  case Step::Timer: {
    const TimerStep timer = timerStep(current, count, allEntries, isChecked);
    if (!timer.show)
      return std::nullopt;
    index = timer.index;
    break;
  }
  }
  // A position left past the end (a stored one) steps back to an entry that is not there.
  if (index < 0 || index >= count)
    return std::nullopt;
  return index;
}

} // namespace lantavue
