/*
 * Collects callbacks from different threads under one mutex and runs them in batches on the thread
 * that drains. A separate counter tracks announced callbacks: Expect raises it, and the returned
 * handle lowers it once, by posting or by being released. Waiting on that counter before draining
 * ensures the announced work is already queued.
 */
#include "platform/engine/main_thread_queue.h"

#include <chrono>
#include <utility>

namespace engine {

MainThreadQueue::Handover::Handover(Handover&& other) noexcept : queue_(std::exchange(other.queue_, nullptr)) {}

MainThreadQueue::Handover& MainThreadQueue::Handover::operator=(Handover&& other) noexcept {
  if (this != &other) {
    // Settles the debt this handle already had; otherwise the count would stay raised and waiters
    // would run to their timeout.
    Release();
    queue_ = std::exchange(other.queue_, nullptr);
  }
  return *this;
}

void MainThreadQueue::Handover::Post(std::function<void()> work) {
  if (queue_ == nullptr) {
    Main().Post(std::move(work));
    return;
  }
  // The handle is emptied before settling, so its destructor cannot settle a second time. Empty
  // work still settles but queues nothing.
  std::exchange(queue_, nullptr)->Settle(&work);
}

void MainThreadQueue::Handover::Release() {
  if (queue_ != nullptr) std::exchange(queue_, nullptr)->Settle(nullptr);
}

MainThreadQueue& MainThreadQueue::Main() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(work));
}

MainThreadQueue::Handover MainThreadQueue::Expect() {
  std::lock_guard lock(mutex_);
  ++expected_;
  return Handover(this);
}

void MainThreadQueue::Settle(std::function<void()>* work) {
  {
    std::lock_guard lock(mutex_);
    // Queued under the same lock as the decrement, so a waiter that sees zero also finds the work.
    if (work != nullptr && *work) items_.push_back(std::move(*work));
    if (expected_ > 0) --expected_;
  }
  settled_.notify_all();
}

bool MainThreadQueue::WaitForExpected(double maxSeconds) {
  std::unique_lock lock(mutex_);
  return settled_.wait_for(lock, std::chrono::duration<double>(maxSeconds), [this] { return expected_ == 0; });
}

std::size_t MainThreadQueue::Expected() const {
  std::lock_guard lock(mutex_);
  return expected_;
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
      // Walking backwards keeps the order: if A of A, B, C throws after posting D, the queue
      // becomes B, C, D, and A is not retried.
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
