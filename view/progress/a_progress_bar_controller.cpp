/*
 * Splits a progress write into a quiet store and a virtual ProgressChanged, so a bar adds its
 * drawing by overriding the second step.
 */
#include "view/progress/a_progress_bar_controller.h"

#include "core/util/math_helper.h"

namespace zindle {

void AProgressBarController::Progress(float value) {
  SetProgress(value);
  ProgressChanged();
}

void AProgressBarController::SetProgress(float progress) {
  if (Constrain) progress = MathHelper::Limit(progress, Range.x, Range.y);
  _progress = progress;
}

void AProgressBarController::ProgressChanged() { OnChangeEvent.Invoke(this); }

}  // namespace zindle
