/*
 * Reports the end of a window animation through a one-shot callback and a signal, and holds back
 * an opening's parts for a number of frames. While that delay runs, _pendingStart refers to its
 * coroutine, and CancelPendingStart can still drop it.
 */
#include "view/windows/animation/a_window_animation_controller.h"

namespace zindle {

namespace {
void CallOnce(WindowAnimationCallback& callback) {
  if (!callback) return;
  WindowAnimationCallback taken = std::move(callback);
  callback = nullptr;
  taken();
}
}  // namespace

void AWindowAnimationController::TellOpenFinished(WindowAnimationCallback& callback) {
  CallOnce(callback);
  _onOpenAnimationFinishedSignal.Emit();
}

void AWindowAnimationController::TellCloseFinished(WindowAnimationCallback& callback) {
  _onCloseAnimationFinishedSignal.Emit();
  CallOnce(callback);
}

void AWindowAnimationController::StartOpenPartsAfter(int frames) {
  if (frames <= 0 || !IsActiveAndEnabled()) {
    StartOpenParts();
    return;
  }
  _pendingStart = StartCoroutine(DelayedStart(frames));
}

engine::Routine AWindowAnimationController::DelayedStart(int frames) {
  // With frames = 2 the routine suspends twice, and the parts start when the second wait resumes.
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
  // Cleared first: a part that reports at once must see no pending start.
  _pendingStart = engine::Coroutine();
  StartOpenParts();
}

// With nothing waiting this only resets the handle.
void AWindowAnimationController::CancelPendingStart() {
  if (_pendingStart.IsRunning()) StopCoroutine(_pendingStart);
  _pendingStart = engine::Coroutine();
}

}  // namespace zindle
