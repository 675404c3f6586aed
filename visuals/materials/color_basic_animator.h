#pragma once
// Animates the alpha (between FromTo.x and FromTo.y) or the colour (along a gradient) of the plain
// renderer of its object. In alpha mode with Optimalization the renderer is hidden (alpha 0)
// whenever the timing waits or has completed, the first wait included.

#include <memory>

#include <glm/vec2.hpp>

#include "platform/tween/gradient.h"
#include "visuals/renderers/renderer_wrapper.h"
#include "visuals/timing/time_animator_engine.h"

namespace zindle::visuals {

class ColorBasicAnimator : public TimeAnimatorEngine {
 public:
  enum class Transition { Alpha = 1, Color = 2 };

  // The original's `_Transition`.
  Transition Transition_ = Transition::Alpha;
  glm::vec2 FromTo{0.0f, 1.0f};
  engine::Gradient Color;

  // Makes the adapter over this object's renderer when there is none.
  void TryInit();

  void Awake() override { TryInit(); }
  void OnEnable() override;
  void UpdateProgress(float progressValue, bool turnOff) override;

 private:
  std::unique_ptr<RendererWrapper> m_RendererWrapper;
};

}  // namespace zindle::visuals
