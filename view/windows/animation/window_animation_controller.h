#pragma once
// Runs any number of animation segments side by side and reports when every one of them has
// reported.

#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "view/windows/animation/a_window_animation_controller.h"
#include "view/windows/animation/a_window_animation_segment.h"
#include "view/windows/animation/window_animation_state.h"

namespace zindle {

// Runs its segments in parallel. One counter serves both directions and starts at 1 for the
// start's own report, so an empty segment list finishes inside the start call.
class WindowAnimationController : public AWindowAnimationController {
 public:
  // Frames between the start of an opening and the start of its segments; the window shows its
  // closed look meanwhile.
  int OpenAnimationFramesDelay = 2;
  WindowAnimationCallback CloseFinishedCallback;
  WindowAnimationCallback OpenFinishedCallback;
  // Editor data; empty or destroyed entries are skipped everywhere.
  std::vector<engine::Ref<AWindowAnimationSegment>> AnimationSegments;

  // A window's animation starts out opened.
  WindowAnimationState GetWindowAnimationState() const { return _windowAnimationState; }
  void SetWindowAnimationState(WindowAnimationState state) { _windowAnimationState = state; }

  bool IsOpened() const override { return _windowAnimationState == WindowAnimationState::Opened; }
  bool IsAnimating() const override { return IsAnimatingState(_windowAnimationState); }
  void SetToOpenedState() override;
  void SetToClosedState() override;
  // Both always answer true.
  bool StartOpenAnimation(WindowAnimationCallback openFinishedCallback) override;
  bool StartCloseAnimation(WindowAnimationCallback closeFinishedCallback) override;
  // Finishes every segment while animating; the controller itself ends when they report. During
  // the frame delay of an opening the pending start is dropped instead, the segments jump to their
  // opened look and the opening ends at once, so nothing starts or reports later.
  void FinishAnimation() override;

  // The listeners of every segment's two signals.
  void OnWindowOpenAnimationFinished();
  void OnWindowCloseAnimationFinished();


  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<AWindowAnimationSegment*> PresentSegments() const;
  bool HasSegments() const;
  void StartSegments();
  void StartOpenParts() override { StartSegments(); }

  WindowAnimationState _windowAnimationState = WindowAnimationState::Opened;
  // The segments listened to at wake, so the same ones are let go at destruction.
  std::vector<engine::Ref<AWindowAnimationSegment>> _listened;
};

}  // namespace zindle
