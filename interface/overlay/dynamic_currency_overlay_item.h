#pragma once
// An overlay item that animates itself in and out. It is wanted while a window requests its
// currency or while fly-ins of that currency are running; a five-state machine fades and slides it
// in when it becomes wanted and, after a short real-time delay, out when it no longer is. Shows,
// hides and their delays run on real time, so they go on while the game stands still.
//
//   Hidden -> Showing -> Visible -> HideTimeOut -> Hiding -> Hidden
//
// A request during HideTimeOut makes it Visible at once; one during Hiding finishes the hide at
// once and shows it again from there.

#include "economy/currency/currency_definition.h"
#include "economy/flyin/promise.h"
#include "interface/overlay/currency_overlay_item.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/signals/event.h"
#include "platform/tween/tween.h"

namespace zindle {

class DynamicCurrencyOverlayItem : public CurrencyOverlayItem {
 public:
  enum class State : int { Hidden = 0, Showing = 1, Visible = 2, HideTimeOut = 3, Hiding = 4 };
  using AnimationPromise = Promise<ABaseCurrencyDefinition*>;

  // The item's own group, faded on show and hide.
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  // Moved from MoveDeltaY to 0 (anchored y) on show and back on hide.
  engine::Ref<engine::RectTransform> AnimatedTransform;
  // Where the chunks of a fly-in land.
  engine::Ref<engine::Transform> _animationTarget;

  // Seconds.
  float FadeInDuration = 0.5f;
  float FadeOutDuration = 0.5f;
  float MoveInDuration = 0.5f;
  float MoveOutDuration = 0.5f;
  // The anchored y while hidden.
  float MoveDeltaY = -10.0f;
  // The wait before hiding once no window requests the item any more, and after its last fly-in.
  float DelayAfterRequired = 0.1f;
  float DelayAfterChunks = 2.0f;

  // Raised at every state assignment, also when the state stays the same.
  engine::Event<DynamicCurrencyOverlayItem*> OnStateChangedEvent;
  // Raised after each change of the shown amount.
  engine::Event<DynamicCurrencyOverlayItem*> OnCurrencyUpdatedEvent;

  engine::Transform* AnimationTarget() const { return _animationTarget.Get(); }
  void SetAnimationTarget(engine::Transform* target) { _animationTarget = target; }

  bool IsRequested() const { return _isRequested; }
  void SetIsRequested(bool value);
  bool IsAnimated() const { return _isAnimated; }
  void SetIsAnimated(bool value);
  State CurrentState() const { return _currentState; }
  void SetCurrentState(State state) { SetState(state); }

  // A fly-in of this item's currency has started: the item is wanted until the promise settles.
  void SetAnimationPromise(const AnimationPromise& promise);

  // For inspection: fly-ins still running, and whether a hide delay is waiting.
  int CurrentAnimations() const { return _currentAnimations; }
  bool IsHideDelayRunning() const { return _hideDelay.IsRunning(); }
  // The running show or hide sequence (inactive when none).
  const engine::TweenSequence& CurrentSequence() const { return _currentSequence; }

  void HandleIntCurrencyChange(CurrencyChangeOf<int> change) override;
  void HandleDoubleCurrencyChange(CurrencyChangeOf<double> change) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  void UpdateState();
  void SetState(State state);
  void StartHideDelay(float delay);
  void StopHideDelay();
  void AnimateIn();
  void AnimateOut();
  void OnChunksAnimationComplete();

 private:
  engine::Routine HideDelayRoutine(float delay);
  // Completes the running sequence without its completion callback and forgets it.
  void FinishSequence();
  float AnchoredY() const;
  void SetAnchoredY(float y);

  int _currentAnimations = 0;
  engine::TweenSequence _currentSequence;
  engine::Coroutine _hideDelay;
  // The length of the last hide delay started, to start it again when the object comes back.
  float _hideDelayDuration = 0.0f;
  bool _isRequested = false;
  bool _isAnimated = false;
  bool _wasAnimated = false;
  State _currentState = State::Hidden;
};

}  // namespace zindle
