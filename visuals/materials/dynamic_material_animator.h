#pragma once
// Animates one channel of the dynamic material on its object through that channel's animator
// offset (never the designer's field), or its colour and alpha directly. Switching off clears only
// this animator's own channel, so a second animator on another channel keeps its effect.

#include <glm/vec2.hpp>

#include "platform/engine/object.h"
#include "platform/tween/gradient.h"
#include "visuals/materials/dynamic_material.h"
#include "visuals/timing/time_animator_engine.h"

namespace zindle::visuals {

class DynamicMaterialAnimator : public TimeAnimatorEngine {
 public:
  enum class Transition {
    BrightnessMultiply = 0, BrightnessAdditive = 1, Alpha = 2, Color = 3, Saturation = 4, Contrast = 5, Hue = 6
  };

  // The original's `_Transition`.
  Transition Transition_ = Transition::BrightnessMultiply;
  glm::vec2 FromTo{0.0f, 0.75f};
  engine::Gradient Color;

  void Awake() override;
  void UpdateProgress(float progressValue, bool turnOff) override;

 private:
  engine::Ref<DynamicMaterial> m_DynamicMaterial;
};

}  // namespace zindle::visuals
