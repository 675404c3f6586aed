#pragma once
// Stepping the frame loop until something holds, for the gameplay fixtures whose storages load and
// save on worker threads.

#include <chrono>
#include <thread>

#include "platform/engine/player.h"
#include "tests/support/real_time_wait.h"

namespace gameplay_test {

// Steps `player` until condition() holds: within maxFrames frames, with a short pause after each,
// or, with none given, within the real-time limit (the storages' workers need real time).
template <class F>
bool StepUntil(engine::Player& player, F&& condition, int maxFrames = 0) {
  if (maxFrames <= 0) return test_support::StepUntilInRealTime([&] { player.Step(); }, condition);
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    player.Step();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return condition();
}

}  // namespace gameplay_test
