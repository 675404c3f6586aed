#pragma once
// Colours a bar's fill between two colours by its displayed value.

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "view/progress/a_progress_bar_controller.h"

namespace zindle {

class ProgressBarGradientColorController : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;
  // The mix of EmptyColor and FullColor at value squared (factor within 0..1).
  virtual glm::vec4 GetColor(float value) const;
  void OnChange(AProgressBarController* bar);

  glm::vec4 EmptyColor{1.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 FullColor{0.0f, 1.0f, 0.0f, 1.0f};

 private:
  engine::Ref<AProgressBarController> _progressBarController;
};

}  // namespace zindle
