#pragma once
// A state value preset: enables or disables a component.

#include "platform/engine/component.h"
#include "view/state/a_state_value_preset.h"

namespace zindle {

class BehaviourEnabledPreset : public AStateValuePresetWith<engine::Behaviour, bool> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::Behaviour* targetObject) override;
};

}  // namespace zindle
