#pragma once
// A state value preset: writes the state of a toggleable.

#include "view/state/a_state_value_preset.h"
#include "view/state/a_toggleable_behaviour.h"

namespace zindle {

class ToggleableStatePreset : public AStateValuePresetWith<AToggleableBehaviour, bool> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(AToggleableBehaviour* targetObject) override;
};

}  // namespace zindle
