#include "core/files/side_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace lantavue {
namespace {

TEST(SideTask, RunsAwayFromTheCallerAndHandsBackWhatItThrew) {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::thread::id ranOn;
  SideTask fine([&] {
    started.set_value();
    released.wait();
    ranOn = std::this_thread::get_id();
  });
  started.get_future().wait();
  EXPECT_FALSE(fine.done());
  release.set_value();
  fine.finish();
  EXPECT_TRUE(fine.done());
  EXPECT_NE(ranOn, std::this_thread::get_id());

  std::promise<void> thrown;
  SideTask failing([&] {
    thrown.set_value();
    throw std::runtime_error("side");
  });
  thrown.get_future().wait();
  EXPECT_THROW(failing.finish(), std::runtime_error);
}

// While the side thread is held up, work it has not started is done by the caller when needed,
// and work let go of before then never runs.
TEST(SideTask, WorkTheSideThreadHasNotStartedIsDoneByTheCallerOrNotAtAll) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> blocking;
  SideTask blocker([&] {
    blocking.set_value();
    released.wait();
  });
  blocking.get_future().wait();

  std::thread::id ranOn;
  SideTask needed([&] { ranOn = std::this_thread::get_id(); });
  needed.finish();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  SideTask failing([] { throw std::runtime_error("here"); });
  EXPECT_THROW(failing.finish(), std::runtime_error);

  std::atomic<bool> dropped = false;
  std::make_unique<SideTask>([&] { dropped = true; }).reset();
  std::promise<void> after;
  SideTask marker([&] { after.set_value(); });
  release.set_value();
  after.get_future().wait(); // the side thread has passed the dropped work
  EXPECT_FALSE(dropped);
  blocker.finish();
}

// The caller's part throws while the work still uses what the caller holds: the task does not
// go, and so neither does what it uses, before the work has ended.
TEST(SideTask, GoingWaitsForTheWorkEvenWhileAnExceptionUnwinds) {
  std::promise<void> started;
  std::promise<void> release;
  std::atomic<bool> finished = false;
  std::shared_future<void> hasStarted = started.get_future().share();
  std::thread releaser([&] {
    hasStarted.wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release.set_value();
  });
  try {
    SideTask task([&] {
      started.set_value();
      release.get_future().wait();
      finished = true;
    });
    hasStarted.wait();
    throw std::runtime_error("caller");
  } catch (const std::runtime_error&) {
    EXPECT_TRUE(finished);
  }
  releaser.join();
}

} // namespace
} // namespace lantavue
