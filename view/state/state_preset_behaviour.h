#pragma once
// The component that holds a state preset for other code and presets to apply.

#include <memory>

#include "platform/engine/component.h"
#include "view/state/state_preset.h"

namespace zindle {

class StatePresetBehaviour : public engine::Behaviour {
 public:
  // A chain of StatePresetApply entries that comes back here is cut (logged) instead of recursing.
  void Apply();
  StatePreset* GetStatePreset() { return _statePreset.get(); }

  std::unique_ptr<StatePreset> _statePreset = std::make_unique<StatePreset>();

 private:
  bool _applying = false;
};

}  // namespace zindle
