/*
 * Writes the preset's bool to a component's enabled flag, skipping null targets.
 */
#include "view/state/behaviour_enabled_preset.h"

namespace zindle {

void BehaviourEnabledPreset::ApplyTo(engine::Behaviour* targetObject) {
  if (targetObject != nullptr) targetObject->SetEnabled(PresetState());
}

}  // namespace zindle
