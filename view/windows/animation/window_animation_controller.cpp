#include "view/windows/animation/window_animation_controller.h"

#include <utility>

namespace zindle {

namespace {
// Slot numbers of the controller's connections to its segments' signals.
constexpr engine::SlotId kOpenSlot{1};
constexpr engine::SlotId kCloseSlot{2};
}  // namespace

void WindowAnimationController::Awake() {
  for (AWindowAnimationSegment* s : PresentSegments()) {
    s->OnOpenAnimationFinishedSignal().Connect(this, kOpenSlot, [this] { OnWindowOpenAnimationFinished(); });
    s->OnCloseAnimationFinishedSignal().Connect(this, kCloseSlot, [this] { OnWindowCloseAnimationFinished(); });
    _listened.emplace_back(s);
  }
}

void WindowAnimationController::OnDestroy() {
  CancelPendingStart();
  for (auto& ref : _listened) {
    if (AWindowAnimationSegment* s = ref.Get()) {
      s->OnOpenAnimationFinishedSignal().Disconnect(this, kOpenSlot);
      s->OnCloseAnimationFinishedSignal().Disconnect(this, kCloseSlot);
    }
  }
  _listened.clear();
  OpenFinishedCallback = nullptr;
  CloseFinishedCallback = nullptr;
}

std::vector<AWindowAnimationSegment*> WindowAnimationController::PresentSegments() const {
  std::vector<AWindowAnimationSegment*> out;
  out.reserve(AnimationSegments.size());
  for (const auto& ref : AnimationSegments) {
    if (AWindowAnimationSegment* s = ref.Get()) out.push_back(s);
  }
  return out;
}

bool WindowAnimationController::HasSegments() const { return !AnimationSegments.empty(); }

void WindowAnimationController::SetToOpenedState() {
  // A jump ends the opening in progress, including one still waiting to start its segments.
  CancelPendingStart();
  for (AWindowAnimationSegment* s : PresentSegments()) s->SetToOpenedState();
  _windowAnimationState = WindowAnimationState::Opened;
}

void WindowAnimationController::SetToClosedState() {
  CancelPendingStart();
  for (AWindowAnimationSegment* s : PresentSegments()) s->SetToClosedState();
  _windowAnimationState = WindowAnimationState::Closed;
}

bool WindowAnimationController::StartOpenAnimation(WindowAnimationCallback openFinishedCallback) {
  // A start made while an earlier one still waits out its delay replaces it.
  CancelPendingStart();
  OpenFinishedCallback = std::move(openFinishedCallback);
  _animationsFinishedCounter = 1;
  if (HasSegments()) {
    SetToClosedState();
    _windowAnimationState = WindowAnimationState::Opening;
    const int present = static_cast<int>(PresentSegments().size());
    _animationsFinishedCounter += present;
    StartOpenPartsAfter(present == 0 ? 0 : OpenAnimationFramesDelay);
  }
  OnWindowOpenAnimationFinished();
  return true;
}

bool WindowAnimationController::StartCloseAnimation(WindowAnimationCallback closeFinishedCallback) {
  CancelPendingStart();
  CloseFinishedCallback = std::move(closeFinishedCallback);
  _animationsFinishedCounter = 1;
  if (HasSegments()) {
    _windowAnimationState = WindowAnimationState::Closing;
    const auto segments = PresentSegments();
    _animationsFinishedCounter += static_cast<int>(segments.size());
    for (AWindowAnimationSegment* s : segments) {
      // A segment that refuses to start would never report; it counts as done.
      if (!s->StartCloseAnimation()) OnWindowCloseAnimationFinished();
    }
  }
  OnWindowCloseAnimationFinished();
  return true;
}

void WindowAnimationController::StartSegments() {
  for (AWindowAnimationSegment* s : PresentSegments()) {
    if (!s->StartOpenAnimation()) OnWindowOpenAnimationFinished();
  }
}

void WindowAnimationController::FinishAnimation() {
  if (IsStartPending() && _windowAnimationState == WindowAnimationState::Opening) {
    // Nothing has started yet, so nothing would report; a start left pending would open a window
    // that may meanwhile have been put away.
    CancelPendingStart();
    SetToOpenedState();
    _animationsFinishedCounter = 1;
    OnWindowOpenAnimationFinished();
    return;
  }
  if (!IsAnimating() || !HasSegments()) return;
  for (AWindowAnimationSegment* s : PresentSegments()) s->FinishAnimation();
}

void WindowAnimationController::OnWindowOpenAnimationFinished() {
  if (!CountDownFinished()) return;
  _windowAnimationState = WindowAnimationState::Opened;
  TellOpenFinished(OpenFinishedCallback);
}

void WindowAnimationController::OnWindowCloseAnimationFinished() {
  if (!CountDownFinished()) return;
  _windowAnimationState = WindowAnimationState::Closed;
  TellCloseFinished(CloseFinishedCallback);
}

}  // namespace zindle
