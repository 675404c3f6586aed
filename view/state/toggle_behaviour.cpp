/*
 * Copies the state into the target's enabled flag, or does nothing without a target.
 */
#include "view/state/toggle_behaviour.h"

namespace zindle {

void ToggleBehaviour::UpdateState() {
  if (TargetBehaviour) TargetBehaviour->SetEnabled(_state);
}

}  // namespace zindle
