/*
 * Plays tweens and callbacks as one tween with its own clock. Items are collected before the
 * start, and Add takes a tween over so that the manager no longer steps it. Render splits a move
 * across loops into WalkTo calls; WalkTo moves cur_, sets the members' local times and runs the
 * callbacks passed. User code can run during a walk, so a walk that is interrupted returns false
 * and Render stops there.
 */
#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/tween/tween_core.h"

namespace engine::detail {

namespace {

std::string Message(const char* operation, const char* what) {
  return std::string("[TweenSequence] ") + operation + "() - " + what;
}

// Written as a test for above zero so that not a number also becomes 0.
float NonNegative(float v) { return v > 0.0f ? v : 0.0f; }

}  // namespace

SequenceCore::SequenceCore() { ease = kDefaultSequenceEase; }

SequenceCore::~SequenceCore() {
  for (Item& it : items_) {
    // Members are shared and may outlive the sequence, so their pointer back to it must be
    // cleared.
    if (it.tween) it.tween->parent = nullptr;
  }
}

void SequenceCore::CheckOpen(const char* operation) const {
  // A killed sequence passes without an exception; the callers then return without adding
  // anything.
  if (!active) return;
  if (started) throw std::logic_error(Message(operation, "the sequence has already started"));
  if (nested) throw std::logic_error(Message(operation, "the sequence is already inside another sequence"));
}

void SequenceCore::Add(float at, const std::shared_ptr<TweenCore>& tween, const char* operation) {
  if (!tween) throw std::invalid_argument(Message(operation, "tween is null"));
  CheckOpen(operation);
  // Handles of killed tweens do nothing, here as anywhere.
  if (!active || !tween->active) return;
  if (tween.get() == this) throw std::invalid_argument(Message(operation, "a sequence cannot hold itself"));
  if (tween->nested) throw std::invalid_argument(Message(operation, "tween is already in a sequence"));
  if (tween->started) throw std::logic_error(Message(operation, "tween has already started"));
  if (tween->Endless()) throw std::invalid_argument(Message(operation, "an endless tween cannot be nested"));

  // All checks come before this point, so an exception leaves both tweens unchanged.
  tween->nested = true;
  tween->parent = this;
  tween->playing = false;
  at = NonNegative(at);
  // The delay counts as part of the member's span: delay 0.5 and length 2 placed at 1 end at 3.5.
  const float span = NonNegative(tween->delay) + tween->FullDuration();
  if (!items_.empty() && at < items_.back().at) sorted_ = false;
  // A local time of -1 marks a member not reached yet; backward walks skip it.
  items_.push_back(Item{at, tween, nullptr, span, -1.0f, true});
  duration = std::max(duration, at + span);
  MarkDirty();  // the manager stops stepping it on its own
}

void SequenceCore::AddCallback(float at, Callback callback, const char* operation) {
  CheckOpen(operation);
  if (!active || !callback) return;
  at = NonNegative(at);
  if (!items_.empty() && at < items_.back().at) sorted_ = false;
  items_.push_back(Item{at, nullptr, std::make_shared<Callback>(std::move(callback)), 0.0f, -1.0f, true});
  duration = std::max(duration, at);
}

void SequenceCore::AddInterval(float seconds, const char* operation) {
  CheckOpen(operation);
  if (!active) return;
  // Stores no item; the gap exists only as a longer duration.
  duration += NonNegative(seconds);
}

void SequenceCore::Prepend(float seconds, const char* operation) {
  CheckOpen(operation);
  if (!active) return;
  seconds = NonNegative(seconds);
  // All items move by the same amount, so their order and sorted_ stay valid.
  for (Item& it : items_) it.at += seconds;
  lastTweenAt += seconds;
  duration += seconds;
}

float SequenceCore::LocalAt(int k, float p, bool comp) const {
  if (duration <= 0.0f) return 0.0f;
  // Odd Yoyo loops run backwards: with duration 4, position 1 of loop 1 is local time 3.
  const bool mirrored = loopType == LoopType::Yoyo && (k & 1);
  // A linear clock maps straight through, so members and callbacks land on their exact times.
  if (!curve && ease == Ease::Linear) return mirrored ? duration - p : p;
  return duration * ProgressAt(k, p, comp);
}

void SequenceCore::Render(int fromK, float fromP, bool fromComp, int toK, float toP, bool toComp,
                          bool withCallbacks) {
  if (!LinksAlive()) {
    Drop();
    return;
  }
  // Becoming complete at an unchanged position also counts as forward.
  const bool forward = toK > fromK || (toK == fromK && (toP > fromP || (toComp && !fromComp)));
  const bool restarts = loopType != LoopType::Yoyo;  // Incremental has nothing to add up here
  if (forward) {
    for (int k = fromK; k < toK; ++k) {
      if (!WalkTo(LocalAt(k, duration, false), true, withCallbacks)) return;
      // Rewinds silently before the next loop. With duration 2, going from 1.5 in loop 0 to 0.5 in
      // loop 1 walks to 2, back to 0, then to 0.5. Yoyo skips this and walks back through its odd
      // loops.
      if (restarts) {
        if (!WalkTo(0.0f, false, false)) return;
        // Set again because a rewind from below 0 counts as forward and clears it.
        fresh_ = true;
      }
    }
    WalkTo(LocalAt(toK, toP, toComp), true, withCallbacks);
  } else {
    for (int k = fromK; k > toK; --k) {
      if (!WalkTo(LocalAt(k, 0.0f, false), false, false)) return;
      // Puts the members at their ends without callbacks, ready for walking the earlier loop
      // backwards.
      if (restarts && !WalkTo(duration, true, false)) return;
    }
    WalkTo(LocalAt(toK, toP, toComp), false, false);
  }
}

bool SequenceCore::WalkTo(float target, bool hintForward, bool withCallbacks) {
  if (!sorted_) {
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
    sorted_ = true;
  }
  const unsigned s = serial;
  const bool forward = target > cur_ || (target == cur_ && hintForward);
  if (forward) {
    const float from = cur_;
    const bool inclusive = fresh_;
    // Updated before any user code runs, so a callback sees the new position.
    cur_ = target;
    fresh_ = false;
    // items_ is fixed once the sequence has started, so indices stay valid across user calls.
    for (std::size_t i = 0; i < items_.size(); ++i) {
      Item& it = items_[i];
      if (it.at > target) break;
      if (it.callback) {
        // Callbacks fire after from and up to target, so one at 1 fires on the step 0.5 to 1 and
        // not on 1 to 1.5. A fresh walk includes its start, or callbacks at 0 would never fire.
        if (!withCallbacks || (inclusive ? it.at < from : it.at <= from)) continue;
        if (!LinksAlive()) {
          Drop();
          return false;
        }
        // The copy keeps the callable alive while it runs, even if the item lets go of it.
        const std::shared_ptr<Callback> callback = it.callback;
        (*callback)();
        if (Interrupted(s)) return false;
        continue;
      }
      // Capping at the span gives a finished member its end once; later steps then find nothing
      // changed and skip it.
      const float local = std::min(target - it.at, it.span);
      if (local == it.local && it.forward) continue;
      it.local = local;
      it.forward = true;
      it.tween->SetLocal(local, true, withCallbacks);
      if (Interrupted(s)) return false;
    }
  } else {
    cur_ = target;
    // Reverse order undoes later members first, so where several drive the same value the earliest
    // has the last word.
    for (std::size_t i = items_.size(); i-- > 0;) {
      Item& it = items_[i];
      if (it.callback || it.local < 0.0f) continue;
      const float local = std::clamp(target - it.at, 0.0f, it.span);
      if (local == it.local && !it.forward) continue;
      it.local = local;
      it.forward = false;
      it.tween->SetLocal(local, false, false);
      if (Interrupted(s)) return false;
    }
    // Back at the start, callbacks at 0 are due again on the next forward walk.
    if (target <= 0.0f) fresh_ = true;
  }
  return true;
}

void SequenceCore::OnDeactivated() {
  for (Item& it : items_) {
    // Members go down with the sequence, as the manager does not step nested tweens.
    if (it.tween) it.tween->KillNow(false);
  }
}

void SequenceCore::Release() {
  TweenCore::Release();
  for (Item& it : items_) {
    if (it.tween) {
      // The manager's sweep releases only tweens that are not nested, so members must be released
      // here.
      it.tween->Release();
      it.tween->parent = nullptr;
    }
  }
  items_.clear();
}

}  // namespace engine::detail
