#pragma once
// A state value preset: applies another component's state preset, so presets can chain.

#include "view/state/a_state_value_preset.h"
#include "view/state/state_preset_behaviour.h"

namespace zindle {

class StatePresetApply : public AStateValuePresetOf<StatePresetBehaviour> {
 public:
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(StatePresetBehaviour* targetObject) override;
};

}  // namespace zindle
