/*
 * Passes the state to the held presets in list order, skipping null entries.
 */
#include "view/state/toggle_state.h"

namespace zindle {

void ToggleState::UpdateState() {
  for (std::size_t i = 0; i < _objectToggleStatePreset.size(); ++i) {
    if (_objectToggleStatePreset[i]) _objectToggleStatePreset[i]->SetState(_state);
  }
}

}  // namespace zindle
