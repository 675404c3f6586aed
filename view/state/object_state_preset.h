#pragma once
// The value writes of one target, in list order.

#include "platform/engine/object.h"
#include "view/state/a_state_preset.h"
#include "view/state/a_state_value_preset.h"

namespace zindle {

class ObjectStatePreset : public AStatePreset {
 public:
  ObjectStatePreset() = default;
  explicit ObjectStatePreset(engine::Object* target) : _target(target) {}
  // Each value preset gets the target, also when it is missing (they then do nothing).
  void Apply() override;

  engine::Ref<engine::Object> _target;
  ValuePresetList ValuePresets;
};

}  // namespace zindle
