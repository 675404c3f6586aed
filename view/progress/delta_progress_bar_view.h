#pragma once
// The two fills of a delta bar: the main fill and, behind it, the gained or lost part.

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Image;
}  // namespace engine

namespace zindle {

class DeltaProgressBarView : public engine::Behaviour {
 public:
  enum class BarMode : int { Increasing = 0, Decreasing = 1 };

  void Setup(float targetFill, float currentFill);
  // Throws std::out_of_range for a mode that is neither.
  void SetDeltaProgress(float value);
  void SetMainFill(float fill);
  void SetDeltaFill(float fill);
  void SetMainFillColor(const glm::vec4& color);
  void SetDeltaFillColor(const glm::vec4& color);

  BarMode CurrentMode() const { return _currentMode; }
  float TargetFill() const { return _targetFill; }

  engine::Ref<engine::Image> MainFillImage;
  engine::Ref<engine::Image> DeltaFillImage;

  float _targetFill = 0.0f;
  BarMode _currentMode = BarMode::Increasing;
};

}  // namespace zindle
