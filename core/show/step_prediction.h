#pragma once

#include "core/show/stepping.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace lantavue {

// The step the user is most likely to take next, so that its picture can be read ahead. Users
// keep the direction they moved last: after Previous, Previous; otherwise a running show's
// timer step, and without a show, Next.
Step expectedStep(Step lastStep, bool showRunning);

// The entry that `step` would show from `current` in a list of `count` entries, or none when
// it would show nothing (an empty list, or a timer step that finds no checked entry).
std::optional<std::int32_t> entryAfterStep(Step step, std::int32_t current, std::int32_t count,
                                           bool allEntries,
                                           const std::function<bool(std::int32_t)>& isChecked);

} // namespace lantavue
