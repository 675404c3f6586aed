/*
 * Resolves the target once, then runs its value presets in order, skipping null entries.
 */
#include "view/state/object_state_preset.h"

namespace zindle {

void ObjectStatePreset::Apply() {
  engine::Object* target = _target.Get();
  for (std::size_t i = 0; i < ValuePresets.size(); ++i) {
    if (ValuePresets[i]) ValuePresets[i]->ApplyTo(target);
  }
}

}  // namespace zindle
