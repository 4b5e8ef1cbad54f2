#include "core/base/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace lantavue {
namespace {

TEST(WorkerThread, RunsTasksInOrderAwayFromTheCaller) {
  WorkerThread worker;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < 3; ++i)
    worker.post([&, i] {
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  std::promise<void> done;
  worker.post([&] { done.set_value(); });
  done.get_future().wait();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (const std::thread::id id : threads)
    EXPECT_NE(id, std::this_thread::get_id());
}

// Closing the program while a long decode runs: the destructor returns only once the task
// has finished, so nothing the task uses is gone under it.
TEST(WorkerThread, DestructionWaitsForTheRunningTask) {
  auto worker = std::make_unique<WorkerThread>();
  std::promise<void> started;
  std::promise<void> release;
  std::atomic<bool> finished = false;
  worker->post([&] {
    started.set_value();
    release.get_future().wait();
    finished = true;
  });
  started.get_future().wait();
  std::thread closer([&] { worker.reset(); });
  release.set_value();
  closer.join();
  EXPECT_TRUE(finished);
}

} // namespace
} // namespace lantavue
