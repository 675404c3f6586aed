#pragma once
// Two lists of value presets for one target, one applied while on and one while off.

#include "platform/engine/object.h"
#include "view/state/a_state_value_preset.h"

namespace zindle {

// Applies one of two lists of value presets to its target.
class ObjectToggleStatePreset {
 public:
  virtual ~ObjectToggleStatePreset() = default;
  bool State() const { return _state; }
  virtual void SetState(bool state);
  virtual void UpdateState();

  engine::Ref<engine::Object> _target;
  ValuePresetList OnStateValuePresets;
  ValuePresetList OffStateValuePresets;
  bool _state = false;
};

}  // namespace zindle
