/*
 * Switches an animator on and off with the state and can start an animation on the way on.
 */
#include "view/state/toggle_animator.h"

#include "platform/engine/rendering/animator.h"

namespace zindle {

void ToggleAnimator::SetState(bool state) {
  // Must be read before _state is overwritten, or the off-to-on change is lost.
  const bool restart = !_state && state && RestartAnimWhenTurnedOn;
  _state = state;
  UpdateState();
  if (restart && TargetAnimator) TargetAnimator->Play(StateName);
}

void ToggleAnimator::UpdateState() {
  if (TargetAnimator) TargetAnimator->SetEnabled(_state);
}

}  // namespace zindle
