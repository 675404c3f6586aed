#include "interface/overlay/dynamic_currency_overlay_item.h"

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"

namespace zindle {

void DynamicCurrencyOverlayItem::Awake() {
  CurrencyOverlayItem::Awake();
  SetAnchoredY(MoveDeltaY);
}

void DynamicCurrencyOverlayItem::OnEnable() {
  CurrencyOverlayItem::OnEnable();
  // A delay cut short by the object going inactive would leave the item on screen, unwanted, for
  // good: it starts again in full.
  if (_currentState == State::HideTimeOut && !_hideDelay.IsRunning()) {
    _hideDelay = StartCoroutine(HideDelayRoutine(_hideDelayDuration));
  }
}

void DynamicCurrencyOverlayItem::OnDisable() {
  // The engine stops the routine with the behaviour; only the handle is left to forget.
  StopHideDelay();
  CurrencyOverlayItem::OnDisable();
}

void DynamicCurrencyOverlayItem::OnDestroy() {
  _currentSequence.Kill();
  _currentSequence = {};
  CurrencyOverlayItem::OnDestroy();
}

void DynamicCurrencyOverlayItem::SetIsRequested(bool value) {
  _isRequested = value;
  UpdateState();
}

void DynamicCurrencyOverlayItem::SetIsAnimated(bool value) {
  _wasAnimated = _isAnimated;
  _isAnimated = value;
  UpdateState();
  _wasAnimated = false;
}

void DynamicCurrencyOverlayItem::SetAnimationPromise(const AnimationPromise& promise) {
  _isAnimated = true;
  ++_currentAnimations;
  UpdateState();
  const engine::Ref<DynamicCurrencyOverlayItem> self(this);
  auto settled = [self] {
    if (DynamicCurrencyOverlayItem* item = self.Get()) item->OnChunksAnimationComplete();
  };
  if (promise) {
    promise.Finally(settled);
  } else {
    // No fly-in to wait for: it has ended already.
    settled();
  }
}

void DynamicCurrencyOverlayItem::OnChunksAnimationComplete() {
  if (_currentAnimations > 0) --_currentAnimations;
  if (_currentAnimations != 0) return;
  _isAnimated = false;
  if (!_isRequested) StartHideDelay(DelayAfterChunks);
}

void DynamicCurrencyOverlayItem::UpdateState() {
  const bool wanted = _isRequested || _isAnimated;
  // A fly-in that ended while the item was still showing starts its delay outside HideTimeOut; an
  // item wanted again must not be hidden by it.
  if (wanted && _currentState != State::HideTimeOut && _hideDelay.IsRunning()) StopHideDelay();
  switch (_currentState) {
    case State::Hidden:
    case State::Hiding:
      if (wanted) AnimateIn();
      break;
    case State::Showing:
      break;
    case State::Visible:
      if (!wanted) StartHideDelay(_wasAnimated ? DelayAfterChunks : DelayAfterRequired);
      break;
    case State::HideTimeOut:
      if (wanted) {
        StopHideDelay();
        SetState(State::Visible);
      }
      break;
  }
}

void DynamicCurrencyOverlayItem::SetState(State state) {
  _currentState = state;
  OnStateChangedEvent.Invoke(this);
}

void DynamicCurrencyOverlayItem::StartHideDelay(float delay) {
  if (_hideDelay.IsRunning()) return;
  _hideDelayDuration = delay;
  // An item that is not active waits for its object to come back (OnEnable starts the delay then).
  if (IsActiveAndEnabled()) _hideDelay = StartCoroutine(HideDelayRoutine(delay));
  SetState(State::HideTimeOut);
}

void DynamicCurrencyOverlayItem::StopHideDelay() {
  if (_hideDelay.IsRunning()) StopCoroutine(_hideDelay);
  _hideDelay = {};
}

engine::Routine DynamicCurrencyOverlayItem::HideDelayRoutine(float delay) {
  co_await engine::WaitForSecondsRealtime(delay);
  _hideDelay = {};
  AnimateOut();
}

void DynamicCurrencyOverlayItem::FinishSequence() {
  engine::TweenSequence running = _currentSequence;
  _currentSequence = {};
  if (running.IsActive()) running.Complete(false);
}

float DynamicCurrencyOverlayItem::AnchoredY() const {
  const engine::RectTransform* rect = AnimatedTransform.Get();
  return rect != nullptr ? rect->anchoredPosition().y : 0.0f;
}

void DynamicCurrencyOverlayItem::SetAnchoredY(float y) {
  engine::RectTransform* rect = AnimatedTransform.Get();
  if (rect == nullptr) return;
  rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

namespace {

// The item's group alpha and its rectangle's anchored y, tweened together from time 0 on real time.
engine::TweenSequence BuildMove(engine::CanvasGroup* group, float alpha, float fadeDuration,
                                engine::RectTransform* rect, float y, float moveDuration) {
  engine::TweenSequence sequence = engine::Tweens::NewSequence();
  if (group != nullptr) {
    const engine::Ref<engine::CanvasGroup> ref(group);
    engine::Tween fade = engine::Tweens::To(
        [ref] { return ref ? ref->alpha() : 0.0f; },
        [ref](float a) {
          if (engine::CanvasGroup* g = ref.Get()) g->SetAlpha(a);
        },
        alpha, fadeDuration);
    fade.SetLink(group);
    sequence.Append(fade);
  }
  if (rect != nullptr) {
    const engine::Ref<engine::RectTransform> ref(rect);
    engine::Tween move = engine::Tweens::To(
        [ref] { return ref ? ref->anchoredPosition().y : 0.0f; },
        [ref](float value) {
          if (engine::RectTransform* r = ref.Get()) r->SetAnchoredPosition({r->anchoredPosition().x, value});
        },
        y, moveDuration);
    move.SetLink(rect);
    sequence.Insert(0.0f, move);
  }
  sequence.SetUpdate(engine::UpdateType::Unscaled);
  return sequence;
}

}  // namespace

void DynamicCurrencyOverlayItem::AnimateIn() {
  FinishSequence();
  if (_currentState != State::Showing) SetState(State::Showing);
  engine::TweenSequence sequence =
      BuildMove(CanvasGroup.Get(), 1.0f, FadeInDuration, AnimatedTransform.Get(), 0.0f, MoveInDuration);
  sequence.SetLink(this);
  sequence.OnComplete([this] {
    _currentSequence = {};
    SetState(State::Visible);
    // Given up while it was showing: it must not stay on screen with nobody wanting it.
    UpdateState();
  });
  _currentSequence = sequence;
}

void DynamicCurrencyOverlayItem::AnimateOut() {
  FinishSequence();
  if (_currentState != State::Hiding) SetState(State::Hiding);
  engine::TweenSequence sequence =
      BuildMove(CanvasGroup.Get(), 0.0f, FadeOutDuration, AnimatedTransform.Get(), MoveDeltaY, MoveOutDuration);
  sequence.SetLink(this);
  sequence.OnComplete([this] {
    _currentSequence = {};
    SetState(State::Hidden);
  });
  _currentSequence = sequence;
}

void DynamicCurrencyOverlayItem::HandleIntCurrencyChange(CurrencyChangeOf<int> change) {
  CurrencyOverlayItem::HandleIntCurrencyChange(change);
  OnCurrencyUpdatedEvent.Invoke(this);
}

void DynamicCurrencyOverlayItem::HandleDoubleCurrencyChange(CurrencyChangeOf<double> change) {
  CurrencyOverlayItem::HandleDoubleCurrencyChange(change);
  OnCurrencyUpdatedEvent.Invoke(this);
}

}  // namespace zindle
