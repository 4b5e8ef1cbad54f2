#include "core/files/side_task.h"

#include "core/base/worker_thread.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <utility>

namespace lantavue {

struct SideTask::State {
  std::atomic<bool> claimed = false; // by the side thread or by the caller, whichever is first
  std::function<void()> work;
  std::promise<void> ended;
};

namespace {

// Never destroyed: work may still be waited for while statics go at exit.
TaskRunner& sideThread() {
  static WorkerThread& thread = *new WorkerThread;
  return thread;
}

} // namespace

SideTask::SideTask(std::function<void()> work) : state_(std::make_shared<State>()) {
  state_->work = std::move(work);
  ended_ = state_->ended.get_future();
  sideThread().post([state = state_] {
    if (state->claimed.exchange(true))
      return;
    try {
      // The work, and whatever it holds, goes before the caller hears that it ended.
      std::exchange(state->work, nullptr)();
      state->ended.set_value();
    } catch (...) {
      state->ended.set_exception(std::current_exception());
    }
  });
}

SideTask::~SideTask() {
  if (ended_.valid() && state_->claimed.exchange(true))
    ended_.wait();
}

bool SideTask::done() const {
  return !ended_.valid() || ended_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void SideTask::finish() {
  std::future<void> ended = std::move(ended_);
  if (state_->claimed.exchange(true))
    return ended.get();
  std::exchange(state_->work, nullptr)();
}

} // namespace lantavue
