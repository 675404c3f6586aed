#pragma once
// The plain bar: its fill follows its value at once.

#include <glm/vec4.hpp>

#include "platform/engine/object.h"
#include "view/progress/a_progress_bar_controller.h"
#include "view/progress/basic_progress_bar_view.h"

namespace zindle {

class BasicProgressBarController : public AProgressBarController {
 public:
  using AProgressBarController::DisplayedProgress;
  using AProgressBarController::Progress;

  void Awake() override;
  // The displayed value is the progress itself.
  float DisplayedProgress() const override { return Progress(); }
  void DisplayedProgress(float value) override { Progress(value); }
  void SetFIllColor(const glm::vec4& color) override;
  void ProgressChanged() override;

  engine::Ref<BasicProgressBarView> ProgressBarView;
};

}  // namespace zindle
