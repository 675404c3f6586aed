#pragma once
// A toggleable that applies a list of object toggle presets.

#include <memory>
#include <string>
#include <vector>

#include "view/state/a_toggleable_behaviour.h"
#include "view/state/object_toggle_state_preset.h"

namespace zindle {

class ToggleState : public AToggleableBehaviour {
 public:
  void UpdateState() override;

  std::string Description;
  std::vector<std::unique_ptr<ObjectToggleStatePreset>> _objectToggleStatePreset;
};

}  // namespace zindle
