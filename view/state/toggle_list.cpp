/*
 * Writes the state to the switch records first, then to the referenced toggleables, skipping
 * missing ones.
 */
#include "view/state/toggle_list.h"

namespace zindle {

void ToggleList::UpdateState() {
  for (Togglable& t : Toggles) t.SetState(_state);
  for (std::size_t i = 0; i < ToggleableBehaviours.size(); ++i) {
    if (AToggleableBehaviour* b = ToggleableBehaviours[i].Get()) b->SetState(_state);
  }
}

}  // namespace zindle
