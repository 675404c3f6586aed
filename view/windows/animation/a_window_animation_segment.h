#pragma once
// One part of a window's animation, run side by side with the others by the segment controller.

#include "platform/engine/component.h"
#include "platform/signals/signal.h"
#include "view/windows/animation/window_animation_state.h"

namespace zindle {

class AWindowAnimationSegment : public engine::Behaviour {
 public:
  virtual bool IsAnimating() const { return IsAnimatingState(_windowAnimationState); }
  virtual WindowAnimationState AnimationState() const { return _windowAnimationState; }
  virtual engine::Signal<>& OnOpenAnimationFinishedSignal() { return _onOpenAnimationFinishedSignal; }
  virtual engine::Signal<>& OnCloseAnimationFinishedSignal() { return _onCloseAnimationFinishedSignal; }

  virtual void SetToClosedState() = 0;
  virtual void SetToOpenedState() = 0;
  virtual bool StartCloseAnimation() = 0;
  virtual bool StartOpenAnimation() = 0;
  virtual void FinishAnimation() = 0;

  // How a segment reports the end of its animation (an animator's state machine calls these on a
  // bridge). The state changes before the signal goes out.
  virtual void OnOpenAnimationFinished();
  virtual void OnCloseAnimationFinished();

 protected:
  AWindowAnimationSegment() = default;

  WindowAnimationState _windowAnimationState = WindowAnimationState::Opened;
  engine::Signal<> _onOpenAnimationFinishedSignal;
  engine::Signal<> _onCloseAnimationFinishedSignal;
};

}  // namespace zindle
