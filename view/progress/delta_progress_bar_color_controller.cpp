/*
 * Listens to the delta bar found by GetComponent and recolours its second fill on each change
 * event, until OnDestroy unsubscribes.
 */
#include "view/progress/delta_progress_bar_color_controller.h"

namespace zindle {

void DeltaProgressBarColorController::Awake() {
  _progressBarController = GetComponent<DeltaProgressBarController>();
  if (DeltaProgressBarController* bar = _progressBarController.Get()) {
    bar->OnChangeEvent.Add({this, &DeltaProgressBarColorController::OnChange});
    // Sets the first colour by hand, since a change raised before the subscription was not heard.
    OnChange(bar);
  }
}

void DeltaProgressBarColorController::OnDestroy() {
  // Removed alone, the companion must not be called by the bar any more.
  if (DeltaProgressBarController* bar = _progressBarController.Get()) {
    bar->OnChangeEvent.Remove({this, &DeltaProgressBarColorController::OnChange});
  }
  _progressBarController.Reset();
}

void DeltaProgressBarColorController::OnChange(AProgressBarController* bar) {
  auto* delta = dynamic_cast<DeltaProgressBarController*>(bar);
  if (delta == nullptr) return;
  // Progress 0.3 with 0.8 displayed gives -0.5 and DecreasingColor; a difference of zero counts as
  // increasing.
  delta->SetDeltaFIllColor(delta->Progress() - delta->DisplayedProgress() < 0.0f ? DecreasingColor : IncreasingColor);
}

}  // namespace zindle
