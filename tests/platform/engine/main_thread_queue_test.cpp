// Completions announced by workers: a frame on the manual clock waits for them, so they land in the
// same frame on every run; on the real clock the frame runs on without them.

#include "platform/engine/main_thread_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/engine/player.h"

namespace {

using engine::MainThreadQueue;
using engine::Player;

class MainThreadQueueTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (worker_.joinable()) worker_.join();
    MainThreadQueue::Main().Clear();
  }

  // A worker that takes its time before it hands its completion over.
  void StartSlowWorker(MainThreadQueue::Handover handover, int* ran) {
    worker_ = std::thread([handover = std::move(handover), ran]() mutable {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      handover.Post([ran] { ++*ran; });
    });
  }

  std::thread worker_;
};

TEST_F(MainThreadQueueTest, AFrameOnTheManualClockWaitsForAnAnnouncedCompletion) {
  Player player;
  int ran = 0;
  StartSlowWorker(MainThreadQueue::Main().Expect(), &ran);
  player.Step();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(MainThreadQueue::Main().Expected(), 0u);
}

TEST_F(MainThreadQueueTest, AHandoverThatGoesWithoutPostingOwesNothing) {
  Player player;
  {
    MainThreadQueue::Handover handover = MainThreadQueue::Main().Expect();
    MainThreadQueue::Handover moved = std::move(handover);
    EXPECT_FALSE(handover.Owes());
    EXPECT_TRUE(moved.Owes());
    EXPECT_EQ(MainThreadQueue::Main().Expected(), 1u);
  }
  EXPECT_EQ(MainThreadQueue::Main().Expected(), 0u);
  EXPECT_TRUE(MainThreadQueue::Main().WaitForExpected(0.0));
  player.Step();
}

TEST_F(MainThreadQueueTest, AFrameOnTheRealClockRunsOnWithoutTheCompletion) {
  Player player(Player::Clock::Real);
  int ran = 0;
  std::promise<void> release;
  worker_ = std::thread([handover = MainThreadQueue::Main().Expect(), done = release.get_future(), &ran]() mutable {
    done.wait();
    handover.Post([&ran] { ++ran; });
  });
  player.Step();
  EXPECT_EQ(ran, 0);
  release.set_value();
  worker_.join();
  player.Step();
  EXPECT_EQ(ran, 1);
}

}  // namespace
