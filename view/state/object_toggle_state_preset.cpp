/*
 * Applies the on or the off list to one target; when the target is missing, the new state is still
 * stored but nothing is written.
 */
#include "view/state/object_toggle_state_preset.h"

namespace zindle {

void ObjectToggleStatePreset::SetState(bool state) {
  _state = state;
  UpdateState();
}

void ObjectToggleStatePreset::UpdateState() {
  engine::Object* target = _target.Get();
  if (target == nullptr) return;
  ValuePresetList& list = _state ? OnStateValuePresets : OffStateValuePresets;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]) list[i]->ApplyTo(target);
  }
}

}  // namespace zindle
