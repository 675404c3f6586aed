#pragma once
// Work finished on a worker thread hands its completion to the main thread through this queue;
// the engine's player drains it once per frame, before the frame's updates.

#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadQueue {
 public:
  // The process-wide queue the player drains.
  static MainThreadQueue& Main();

  // Safe from any thread.
  void Post(std::function<void()> work);
  // Runs what was posted before the call, in posting order; work posted while draining waits for
  // the next drain. Main thread only. Returns how many items ran.
  int Drain();
  std::size_t Pending() const;
  // Drops everything queued (a fresh start between runs).
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> items_;
};

}  // namespace engine
