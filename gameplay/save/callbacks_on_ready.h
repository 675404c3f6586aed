#pragma once
// A do-when-ready queue: callbacks wait, ordered by priority, until the queue is released; once
// released, a callback runs at once inside the call that hands it over.
//
// A callback is identified as a delegate is (the same object and member, the same function, or the
// same owner and slot): the same callback queued twice at one priority runs once.
//
// Each callback leaves the queue before it runs, and one that throws is logged without keeping the
// callbacks after it from running: a release never runs a callback twice and never leaves one
// behind.
//
// Main thread only.

#include <cstddef>
#include <vector>

#include "platform/signals/delegate.h"

namespace zindle {

// Lower values run first.
enum class CallOrderPriority : int {
  VeryEarly = -1000,
  Early = -500,
  Standard = 0,
  Late = 500,
  VeryLate = 1000,
};

class CallbacksOnReady {
 public:
  using Callback = engine::Delegate<void()>;

  bool IsReady() const { return _isReady; }
  // Releasing runs the queue by ascending priority and empties it.
  void SetReady(bool ready);
  // At once when ready (nothing for an empty callback; what it throws reaches the caller), else
  // queued.
  void DoWhenReady(Callback callback, CallOrderPriority priority);
  // Not ready, nothing queued.
  void Clear();

  std::size_t Count() const { return _callbacks.size(); }

 private:
  struct CallbackWithPriority {
    CallOrderPriority Priority;
    engine::Delegate<void()> Callback;
  };

  static void Invoke(const Callback& callback);

  // Ascending priority; equal priorities in the order queued.
  std::vector<CallbackWithPriority> _callbacks;
  bool _isReady = false;
};

}  // namespace zindle
