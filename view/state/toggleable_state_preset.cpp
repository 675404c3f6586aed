/*
 * Writes the preset's bool through SetState, so the toggleable also applies it.
 */
#include "view/state/toggleable_state_preset.h"

namespace zindle {

void ToggleableStatePreset::ApplyTo(AToggleableBehaviour* targetObject) {
  if (targetObject != nullptr) targetObject->SetState(PresetState());
}

}  // namespace zindle
