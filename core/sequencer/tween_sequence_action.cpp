/*
 * Ties an action's life to one tween: the tween is held paused, started after the delay, and its
 * Complete callback marks the action complete. Frame updates only serve the delay. The callback
 * captures this, so each path that lets the tween go removes the handler first.
 */
#include "core/sequencer/tween_sequence_action.h"

#include <stdexcept>
#include <utility>

namespace zindle {

// ---- TweenSequenceAction ----

TweenSequenceAction::TweenSequenceAction(engine::Tween tween, float delay) {
  InitTween(std::move(tween));
  _delay = RemainingDelay_ = delay;
}

TweenSequenceAction::~TweenSequenceAction() {
  // The tween may outlive the action; its completion must not reach a freed one.
  RemoveHandler();
}

void TweenSequenceAction::InitTween(engine::Tween tween) {
  if (tween == engine::Tween()) throw std::invalid_argument("[TweenSequenceAction] InitTween() - tween is null");
  // Assigned after the check, so an empty handle throws before a callback is registered.
  Tween = std::move(tween);
  _completeHandle = Tween.AddCallback(engine::TweenEvent::Complete, [this] { OnTweenCompleted(); });
  Tween.Pause();
}

void TweenSequenceAction::RemoveHandler() {
  if (_completeHandle != 0) {
    Tween.RemoveCallback(engine::TweenEvent::Complete, _completeHandle);
    _completeHandle = 0;
  }
}

void TweenSequenceAction::Forget() {
  RemoveHandler();
  Tween = engine::Tween();
}

void TweenSequenceAction::OnTweenCompleted() {
  // The handler goes first, so later steps cannot be re-entered through it.
  RemoveHandler();
  HandleTweenCompleted();
  SetAsComplete();
}

void TweenSequenceAction::Update(float parentDeltaTime) {
  if (_isPlaying || _isPaused || _isCompleted) return;
  const float dt = ScaledDelta(parentDeltaTime);
  if (!ConsumeDelay(dt)) Play();
}

void TweenSequenceAction::Play() {
  if (Tween != engine::Tween()) {
    Tween.SetTimeScale(_timeScale);
    Tween.Play();
  }
  ASequenceAction::Play();
}

void TweenSequenceAction::Complete(bool withCallbacks) {
  if (_isCompleted) return;
  if (Tween != engine::Tween()) {
    // The local handle stays usable if code run by the completion clears or replaces the Tween
    // member.
    engine::Tween tween = Tween;
    // Completing the tween normally brings the completion handler, which completes the action.
    tween.Complete(withCallbacks);
    Forget();
  }
  // Covers an action without a tween, or a completion that did not reach the handler.
  if (!_isCompleted) SetAsComplete();
}

void TweenSequenceAction::Kill(bool complete) {
  if (Tween != engine::Tween()) {
    engine::Tween tween = Tween;
    // A plain kill must not count as completion; with complete set, the handler stays to receive
    // it.
    if (!complete) RemoveHandler();
    tween.Kill(complete);
    Forget();
  }
  ASequenceAction::Kill(complete);
}

void TweenSequenceAction::DisposeActionOnReset() {
  if (Tween != engine::Tween()) {
    engine::Tween tween = Tween;
    RemoveHandler();
    tween.Kill(false);
    Tween = engine::Tween();
  }
}

bool TweenSequenceAction::Reset(engine::Tween tween, float delay, bool completeActiveTween, bool withCallbacks) {
  const bool result = ASequenceAction::Reset(delay, completeActiveTween, withCallbacks);
  // A run ended by completion may leave the old tween behind.
  Forget();
  // An empty tween throws here, after the old one is gone, leaving the action without a tween.
  InitTween(std::move(tween));
  return result;
}

}  // namespace zindle
