#pragma once
// A state value preset: sets the colour of an interface graphic from a colour style asset.

#include "core/variables/style_presets.h"
#include "platform/engine/object.h"
#include "view/state/a_state_value_preset.h"

namespace engine {
class Graphic;
}  // namespace engine

namespace zindle {

// Holds the style asset; nothing is written while none is set.
class GraphicStyleColorPreset : public AStateValuePresetWith<engine::Graphic, engine::Ref<ColorStylePreset>> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::Graphic* targetObject) override;
};

}  // namespace zindle
