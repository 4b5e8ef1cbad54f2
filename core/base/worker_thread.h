#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lantavue {

// Runs work away from the caller. The program uses a WorkerThread; tests put in a runner of
// their own that runs the work when they say, so that nothing waits on a clock.
class TaskRunner {
public:
  virtual ~TaskRunner() = default;
  virtual void post(std::function<void()> task) = 0;
};

// One thread that runs posted tasks in order. Destroying it drops the tasks that have not
// started and waits for the one that runs, so nothing it uses may go before it.
class WorkerThread final : public TaskRunner {
public:
  WorkerThread();
  ~WorkerThread() override;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void post(std::function<void()> task) override;

private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_; // last, so it starts once the rest is ready
};

} // namespace lantavue
