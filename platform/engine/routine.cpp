/*
 * Drives coroutines by hand or for the player and records what each suspended one waits for. A
 * step descends the child links to the innermost routine, resumes it, then climbs the parent links
 * for as long as routines end. Each awaiter stamps its wait on the promise when it suspends, and
 * that stamp is cleared before the next resumption.
 */
#include "platform/engine/routine.h"

#include <stdexcept>

#include "platform/engine/player.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The frame held so far is destroyed first, since overwriting the handle would leak it.
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::Step() {
  if (!handle_ || handle_.done()) return false;
  // The flag sits on the root of a chain and is set while ResumeChain runs; resuming a coroutine
  // that is not suspended is undefined behaviour.
  if (handle_.promise().running) throw std::logic_error("[Routine] Step() - the routine is already running");
  detail::ResumeChain(handle_);
  if (handle_.done() && handle_.promise().exception) {
    // Taken out before rethrowing, so the exception is delivered once and later calls just answer
    // false.
    std::exception_ptr e = std::exchange(handle_.promise().exception, nullptr);
    std::rethrow_exception(e);
  }
  return !handle_.done();
}

detail::WaitKind Routine::CurrentWait() const noexcept {
  if (!handle_ || handle_.done()) return detail::WaitKind::None;
  Handle h = handle_;
  while (h.promise().child) h = h.promise().child;
  return h.promise().wait;
}

// Links both promises before the child runs, so a child that suspends is found by the next descent
// from the root. Returning false resumes the parent at once, without a suspension.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  Handle c = Target().handle_;
  c.promise().parent = parent;
  parent.promise().child = c;
  parent.promise().wait = detail::WaitKind::Child;
  // The child's first step runs now, as part of the parent's step.
  detail::ResumeChain(c);
  if (c.done()) {
    parent.promise().child = nullptr;
    c.promise().parent = nullptr;
    parent.promise().wait = detail::WaitKind::None;
    return false;
  }
  return true;
}

void Routine::ChildAwaiter::await_resume() {
  Routine& r = Target();
  // The handle is null when an empty routine was awaited. A child that had already ended before
  // the co_await still delivers its exception here.
  if (r.handle_ && r.handle_.promise().exception) {
    std::exception_ptr e = std::exchange(r.handle_.promise().exception, nullptr);
    std::rethrow_exception(e);
  }
}

namespace detail {

void ResumeChain(Routine::Handle root) {
  Routine::Handle h = root;
  while (h.promise().child) h = h.promise().child;
  root.promise().running = true;
  // Cleared before resuming, because the body may stamp a new wait before resume returns.
  h.promise().wait = WaitKind::None;
  h.promise().predicate = nullptr;
  h.resume();
  // A nested routine that has just ended hands the step on to the routine awaiting it.
  while (h.done() && h != root) {
    // With A awaiting B awaiting C, the end of C resumes B, and if B then ends too, A resumes in
    // the same step. The links are cut first so that no promise points at an ended child.
    Routine::Handle parent = h.promise().parent;
    if (!parent) break;
    parent.promise().child = nullptr;
    h.promise().parent = nullptr;
    h = parent;
    h.promise().wait = WaitKind::None;
    h.resume();
  }
  root.promise().running = false;
}

void StampWait(Routine::promise_type& p, WaitKind kind) {
  p.wait = kind;
  if (Player* player = Player::Current()) {
    p.frame = player->RoutineFrameStamp();
    p.serial = player->RoutineSerialStamp();
  } else {
    p.frame = 0;
    p.serial = 0;
  }
}

double CurrentScaledTime() {
  Player* player = Player::Current();
  return player ? player->ScaledTimeExact() : 0.0;
}

double CurrentRealtime() {
  Player* player = Player::Current();
  return player ? player->RealtimeExact() : 0.0;
}

}  // namespace detail

void Coroutine::Awaiter::await_suspend(Routine::Handle h) {
  // The handle is kept so that await_resume can reach the promise and throw a pending exception.
  handle = h;
  detail::StampWait(h.promise(), detail::WaitKind::Coroutine);
  // Held as a weak_ptr, so waiting does not keep the awaited routine's state alive.
  h.promise().target = state;
}

void NextFrame::await_suspend(Routine::Handle h) {
  handle = h;
  detail::StampWait(h.promise(), detail::WaitKind::NextFrame);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) {
  handle = h;
  detail::StampWait(h.promise(), detail::WaitKind::EndOfFrame);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) {
  handle = h;
  detail::StampWait(h.promise(), detail::WaitKind::FixedUpdate);
}

void WaitForSeconds::await_suspend(Routine::Handle h) {
  handle = h;
  detail::StampWait(h.promise(), detail::WaitKind::Seconds);
  // Suspended at scaled time 10.0 with 0.5 seconds, the routine is due at 10.5.
  h.promise().until = detail::CurrentScaledTime() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) {
  handle = h;
  detail::StampWait(h.promise(), detail::WaitKind::SecondsRealtime);
  h.promise().until = detail::CurrentRealtime() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  handle = h;
  detail::StampWait(h.promise(), detail::WaitKind::Until);
  // await_ready has already called the predicate and got false, so it is not empty here; the
  // promise owns it from now on.
  h.promise().predicate = std::move(predicate);
}

void WaitWhile::await_suspend(Routine::Handle h) {
  handle = h;
  detail::StampWait(h.promise(), detail::WaitKind::While);
  h.promise().predicate = std::move(predicate);
}

}  // namespace engine
