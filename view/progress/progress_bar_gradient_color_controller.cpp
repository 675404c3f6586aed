/*
 * Follows a bar's change events and tints its fill by the displayed value, so the colour moves
 * along with a glide rather than jumping to the target.
 */
#include "view/progress/progress_bar_gradient_color_controller.h"

namespace zindle {

void ProgressBarGradientColorController::Awake() {
  _progressBarController = GetComponent<AProgressBarController>();
  if (AProgressBarController* bar = _progressBarController.Get()) {
    bar->OnChangeEvent.Add({this, &ProgressBarGradientColorController::OnChange});
    OnChange(bar);
  }
}

void ProgressBarGradientColorController::OnDestroy() {
  if (AProgressBarController* bar = _progressBarController.Get()) {
    bar->OnChangeEvent.Remove({this, &ProgressBarGradientColorController::OnChange});
  }
  _progressBarController.Reset();
}

glm::vec4 ProgressBarGradientColorController::GetColor(float value) const {
  // Squaring keeps the colour near EmptyColor for longer: half full gives 0.25, with the default
  // colours a mix of 0.75 red and 0.25 green.
  float factor = value * value;
  // An empty range gives no number; show the empty colour rather than garbage.
  if (!(factor >= 0.0f)) factor = 0.0f;
  factor = glm::clamp(factor, 0.0f, 1.0f);
  return EmptyColor + (FullColor - EmptyColor) * factor;
}

void ProgressBarGradientColorController::OnChange(AProgressBarController* bar) {
  if (bar == nullptr) return;
  // Dividing by the upper bound scales the value to a share of it: 30 displayed with Range.y at 60
  // gives 0.5.
  bar->SetFIllColor(GetColor(bar->DisplayedProgress() / bar->Range.y));
}

}  // namespace zindle
