#include "platform/engine/main_thread_queue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::Main() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(work));
}

int MainThreadQueue::Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(items_);
  }
  int ran = 0;
  while (!batch.empty()) {
    auto work = std::move(batch.front());
    batch.pop_front();
    try {
      work();
    } catch (...) {
      // One failing completion must not drop the ones behind it: put them back first.
      std::lock_guard lock(mutex_);
      for (auto it = batch.rbegin(); it != batch.rend(); ++it) items_.push_front(std::move(*it));
      throw;
    }
    ++ran;
  }
  return ran;
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

}  // namespace engine
