#pragma once
// Work finished on a worker thread hands its completion to the main thread through this queue;
// the engine's player drains it once per frame, before the frame's updates.
//
// A completion can also be announced before the worker has it (Expect). On a manual clock the
// player waits for every announced completion before it drains, so the frame a completion lands
// in depends on the frames alone, never on how fast the worker or the disk happened to be.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadQueue {
 public:
  // A completion a worker owes the main thread. It is handed over once (Post); a handle that goes
  // without posting owes nothing any more. Move-only; Post and the destructor are safe from any
  // thread.
  class Handover {
   public:
    Handover() = default;
    Handover(Handover&& other) noexcept;
    Handover& operator=(Handover&& other) noexcept;
    Handover(const Handover&) = delete;
    Handover& operator=(const Handover&) = delete;
    ~Handover() { Release(); }

    // Queues the work and settles the debt; a handle that owes nothing queues it plainly.
    void Post(std::function<void()> work);
    bool Owes() const { return queue_ != nullptr; }

   private:
    friend class MainThreadQueue;
    explicit Handover(MainThreadQueue* queue) : queue_(queue) {}
    void Release();
    MainThreadQueue* queue_ = nullptr;
  };

  // The process-wide queue the player drains.
  static MainThreadQueue& Main();

  // Safe from any thread.
  void Post(std::function<void()> work);
  // Announces a completion to come; safe from any thread.
  Handover Expect();
  // Blocks until no announced completion is outstanding, at most maxSeconds of real time; true
  // when none is.
  bool WaitForExpected(double maxSeconds);
  std::size_t Expected() const;
  // Runs what was posted before the call, in posting order; work posted while draining waits for
  // the next drain. Main thread only. Returns how many items ran.
  int Drain();
  std::size_t Pending() const;
  // Drops everything queued (a fresh start between runs); what workers still owe stays owed.
  void Clear();

 private:
  void Settle(std::function<void()>* work);

  mutable std::mutex mutex_;
  std::condition_variable settled_;
  std::deque<std::function<void()>> items_;
  std::size_t expected_ = 0;
};

}  // namespace engine
