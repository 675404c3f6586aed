/*
 * Stores the state before applying it, because UpdateState takes no argument.
 */
#include "view/state/a_toggleable_behaviour.h"

namespace zindle {

void AToggleableBehaviour::SetState(bool state) {
  _state = state;
  UpdateState();
}

}  // namespace zindle
