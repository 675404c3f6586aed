/*
 * Holds callbacks back until SetReady(true), then drains them from the front of a vector that
 * DoWhenReady keeps sorted. The ready flag is set before the first callback runs, so a callback
 * that calls DoWhenReady during the release gets its new one run at once, ahead of those still
 * queued. SetReady(false) keeps the queue, while Clear empties it.
 */
#include "gameplay/save/callbacks_on_ready.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/engine/log.h"

namespace zindle {

void CallbacksOnReady::SetReady(bool ready) {
  _isReady = ready;
  // A callback may take the queue back (Clear, SetReady(false)); what it left then waits.
  while (_isReady && !_callbacks.empty()) {
    // Moved out and erased first, because the callback may itself change the vector.
    Callback callback = std::move(_callbacks.front().Callback);
    _callbacks.erase(_callbacks.begin());
    Invoke(callback);
  }
}

void CallbacksOnReady::DoWhenReady(Callback callback, CallOrderPriority priority) {
  if (!callback) return;
  if (_isReady) {
    callback();
    return;
  }
  // The same callback at two different priorities is queued twice and runs twice.
  const bool queued = std::any_of(_callbacks.begin(), _callbacks.end(), [&](const CallbackWithPriority& entry) {
    return entry.Priority == priority && entry.Callback == callback;
  });
  if (queued) return;
  // Finds the first entry of a greater priority: with -500, 0, 500 queued, a new 0 goes in at
  // index 2, behind the older 0.
  auto at = std::upper_bound(_callbacks.begin(), _callbacks.end(), priority,
                             [](CallOrderPriority p, const CallbackWithPriority& entry) {
                               return static_cast<int>(p) < static_cast<int>(entry.Priority);
                             });
  _callbacks.insert(at, CallbackWithPriority{priority, std::move(callback)});
}

void CallbacksOnReady::Clear() {
  _isReady = false;
  _callbacks.clear();
}

void CallbacksOnReady::Invoke(const Callback& callback) {
  try {
    callback();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[CallbacksOnReady] a callback failed: ") + e.what());
  } catch (...) {
    engine::Log::Error("[CallbacksOnReady] a callback failed");
  }
}

}  // namespace zindle
