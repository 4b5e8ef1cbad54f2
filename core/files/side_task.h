#pragma once

#include <functional>
#include <future>
#include <memory>

namespace lantavue {

// Work handed to a second thread, kept for the purpose, while the caller goes on with its own
// part: a long list scanned in two parts at once takes little more than the larger part on a
// machine with two cores. When the caller needs the work done and the thread has not started
// it (busy, or the machine short of a core just then), the caller does it itself rather than
// wait. The object waits for work that runs at the latest when it goes, even while an exception
// unwinds, so the work may use what the caller holds until then; work not started by then
// never runs. Work on the side thread may use a SideTask of its own: it is done in place.
class SideTask {
public:
  explicit SideTask(std::function<void()> work);
  ~SideTask();
  SideTask(const SideTask&) = delete;
  SideTask& operator=(const SideTask&) = delete;

  // Whether the work has ended, without waiting.
  bool done() const;
  // Has the work done: here when the side thread has not started it, else by waiting for it.
  // Throws what it threw. Once only.
  void finish();

private:
  struct State;
  std::shared_ptr<State> state_;
  std::future<void> ended_; // invalid once finished here or waited for
};

} // namespace lantavue
