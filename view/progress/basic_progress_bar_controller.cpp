/*
 * Draws the stored progress into the view before notifying, so listeners find the fill up to date;
 * without a view the listeners are still told.
 */
#include "view/progress/basic_progress_bar_controller.h"

namespace zindle {

void BasicProgressBarController::Awake() { ProgressChanged(); }

void BasicProgressBarController::SetFIllColor(const glm::vec4& color) {
  if (BasicProgressBarView* view = ProgressBarView.Get()) view->SetFillColor(color);
}

void BasicProgressBarController::ProgressChanged() {
  if (BasicProgressBarView* view = ProgressBarView.Get()) view->SetFill(Progress());
  AProgressBarController::ProgressChanged();
}

}  // namespace zindle
