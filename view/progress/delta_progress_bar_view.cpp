/*
 * Shows a change as two fills, the lower of target and current value on the main fill and the
 * higher on the delta fill. Setup chooses the mode, and SetDeltaProgress relies on it to move the
 * fill standing for the displayed value, so a new target needs Setup first.
 */
#include "view/progress/delta_progress_bar_view.h"

#include <stdexcept>

#include "platform/engine/ui/image.h"

namespace zindle {

void DeltaProgressBarView::Setup(float targetFill, float currentFill) {
  _targetFill = targetFill;
  // Falling from 0.8 to 0.3 puts main at 0.3 and delta at 0.8; equal values count as Increasing.
  _currentMode = targetFill - currentFill < 0.0f ? BarMode::Decreasing : BarMode::Increasing;
  if (_currentMode == BarMode::Decreasing) {
    SetMainFill(targetFill);
    SetDeltaFill(currentFill);
  } else {
    SetMainFill(currentFill);
    SetDeltaFill(targetFill);
  }
  SetDeltaProgress(currentFill);
}

void DeltaProgressBarView::SetDeltaProgress(float value) {
  switch (_currentMode) {
    case BarMode::Decreasing:
      SetDeltaFill(value);
      return;
    case BarMode::Increasing:
      SetMainFill(value);
      return;
  }
  // Reached only when the mode holds a value outside the enum.
  throw std::out_of_range("[DeltaProgressBarView] SetDeltaProgress() - Unknown bar mode");
}

void DeltaProgressBarView::SetMainFill(float fill) {
  if (engine::Image* image = MainFillImage.Get()) image->SetFillAmount(fill);
}

void DeltaProgressBarView::SetDeltaFill(float fill) {
  if (engine::Image* image = DeltaFillImage.Get()) image->SetFillAmount(fill);
}

void DeltaProgressBarView::SetMainFillColor(const glm::vec4& color) {
  if (engine::Image* image = MainFillImage.Get()) image->SetColor(color);
}

void DeltaProgressBarView::SetDeltaFillColor(const glm::vec4& color) {
  if (engine::Image* image = DeltaFillImage.Get()) image->SetColor(color);
}

}  // namespace zindle
