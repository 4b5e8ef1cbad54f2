#pragma once

#include "core/base/worker_thread.h"

#include <deque>
#include <functional>
#include <utility>

namespace lantavue::test {

// Holds posted work until the test runs it, on the test's own thread: what a worker thread
// would have done, at a moment the test chooses and without waiting on anything.
class ManualRunner final : public TaskRunner {
public:
  void post(std::function<void()> task) override { tasks_.push_back(std::move(task)); }

  // Runs everything posted, work posted meanwhile included.
  void runAll() {
    while (!tasks_.empty()) {
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      task();
    }
  }

private:
  std::deque<std::function<void()>> tasks_;
};

} // namespace lantavue::test
