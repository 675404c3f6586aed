/*
 * Settles a segment's state before emitting, so a listener that checks IsAnimating or
 * AnimationState reads the finished state.
 */
#include "view/windows/animation/a_window_animation_segment.h"

namespace zindle {

void AWindowAnimationSegment::OnOpenAnimationFinished() {
  _windowAnimationState = WindowAnimationState::Opened;
  _onOpenAnimationFinishedSignal.Emit();
}

void AWindowAnimationSegment::OnCloseAnimationFinished() {
  _windowAnimationState = WindowAnimationState::Closed;
  _onCloseAnimationFinishedSignal.Emit();
}

}  // namespace zindle
