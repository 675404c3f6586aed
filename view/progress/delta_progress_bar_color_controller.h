#pragma once
// Colours a delta bar's second fill by whether the bar gains or loses.

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "view/progress/a_progress_bar_controller.h"
#include "view/progress/delta_progress_bar_controller.h"

namespace zindle {

class DeltaProgressBarColorController : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;
  void OnChange(AProgressBarController* bar);

  glm::vec4 IncreasingColor{0.0f, 1.0f, 0.0f, 1.0f};
  glm::vec4 DecreasingColor{1.0f, 0.0f, 0.0f, 1.0f};

 private:
  engine::Ref<DeltaProgressBarController> _progressBarController;
};

}  // namespace zindle
