#pragma once
// A state value preset: activates or deactivates an object.

#include "view/state/a_state_value_preset.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace zindle {

class GameObjectActivePreset : public AStateValuePresetWith<engine::GameObject, bool> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::GameObject* targetObject) override;
};

}  // namespace zindle
