#pragma once
// A state value preset: sets the colour of an interface graphic.

#include <glm/vec4.hpp>

#include "view/state/a_state_value_preset.h"

namespace engine {
class Graphic;
}  // namespace engine

namespace zindle {

class GraphicColorPreset : public AStateValuePresetWith<engine::Graphic, glm::vec4> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::Graphic* targetObject) override;
};

}  // namespace zindle
