#pragma once
// Work done on worker threads (the storages' loads and saves) takes real time, however fast the
// frames are stepped: waits for it are bounded by the wall clock, generously, so that a loaded
// machine is slow rather than wrong.

#include <chrono>
#include <thread>

namespace test_support {

inline constexpr std::chrono::seconds kRealTimeLimit{30};

// Calls step() with a short pause after each call until condition() holds; false when the limit
// passed first.
template <class Step, class Condition>
bool StepUntilInRealTime(Step&& step, Condition&& condition,
                         std::chrono::microseconds pause = std::chrono::microseconds(200)) {
  const auto deadline = std::chrono::steady_clock::now() + kRealTimeLimit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    step();
    std::this_thread::sleep_for(pause);
  }
  return true;
}

}  // namespace test_support
