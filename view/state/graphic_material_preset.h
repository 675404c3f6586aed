#pragma once
// A state value preset: sets the material of an interface graphic.

#include "platform/engine/object.h"
#include "platform/engine/rendering/material.h"
#include "view/state/a_state_value_preset.h"

namespace engine {
class Graphic;
}  // namespace engine

namespace zindle {

class GraphicMaterialPreset : public AStateValuePresetWith<engine::Graphic, engine::Ref<engine::Material>> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::Graphic* targetObject) override;
};

}  // namespace zindle
