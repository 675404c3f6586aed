/*
 * Opens and closes one segment by setting bool parameters on an animator, while
 * _windowAnimationState records where it stands. A start is accepted from the opposite resting
 * state, moves to Opening or Closing and leaves the end to be reported by the state machine; if
 * the animator cannot play, the start call makes that report itself. The SetTo methods and
 * FinishAnimation jump to an idle state and report nothing.
 */
#include "view/windows/animation/window_animation_bridge.h"

#include "view/windows/animation/window_animation_state.h"

namespace zindle {

bool WindowAnimationBridge::ContainsParameter(const std::deque<engine::AnimatorControllerParameter>* parameters,
                                              const std::string& parameterName) {
  if (parameters == nullptr) return false;
  for (const auto& p : *parameters) {
    if (p.name == parameterName) return true;
  }
  return false;
}

bool WindowAnimationBridge::CanAnimate() const {
  engine::Animator* animator = Animator.Get();
  return animator != nullptr && ContainsParameter(&animator->parameters(), AnimatorOpenParam) && animator->Enabled();
}

void WindowAnimationBridge::SetToOpenedState() {
  engine::Animator* animator = Animator.Get();
  if (animator == nullptr) return;
  // Set before Play, so the parameter already agrees with the idle state and a transition that
  // tests it does not lead straight back out.
  animator->SetBool(AnimatorOpenParam, true);
  animator->Play(kOpenIdleState);
  _windowAnimationState = WindowAnimationState::Opened;
}

void WindowAnimationBridge::SetToClosedState() {
  engine::Animator* animator = Animator.Get();
  if (animator == nullptr) return;
  animator->SetBool(AnimatorOpenParam, false);
  animator->Play(kClosedIdleState);
  _windowAnimationState = WindowAnimationState::Closed;
}

bool WindowAnimationBridge::StartOpenAnimation() {
  if (_windowAnimationState != WindowAnimationState::Closed) return false;
  if (CanAnimate()) {
    _windowAnimationState = WindowAnimationState::Opening;
    // The skip flag goes first so the state machine can go straight to the end.
    Animator->SetBool(AnimatorSkipParameter, SkipAnimation);
    Animator->SetBool(AnimatorOpenParam, true);
  }
  // Still Closed here means CanAnimate said no and no state machine will report. Reporting now and
  // returning true lets the window's controller count this segment exactly once.
  if (_windowAnimationState != WindowAnimationState::Opening) OnOpenAnimationFinished();
  return true;
}

bool WindowAnimationBridge::StartCloseAnimation() {
  if (_windowAnimationState != WindowAnimationState::Opened) return false;
  if (CanAnimate()) {
    _windowAnimationState = WindowAnimationState::Closing;
    Animator->SetBool(AnimatorSkipParameter, SkipAnimation);
    Animator->SetBool(AnimatorOpenParam, false);
  }
  if (_windowAnimationState != WindowAnimationState::Closing) OnCloseAnimationFinished();
  return true;
}

void WindowAnimationBridge::FinishAnimation() {
  if (_windowAnimationState == WindowAnimationState::Closing) {
    SetToClosedState();
  } else if (_windowAnimationState == WindowAnimationState::Opening) {
    SetToOpenedState();
  }
}

}  // namespace zindle
