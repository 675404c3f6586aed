#include "view/windows/animation/a_window_animation_controller.h"

namespace zindle {

namespace {
void CallOnce(WindowAnimationCallback& callback) {
  if (!callback) return;
  WindowAnimationCallback taken = std::move(callback);
  callback = nullptr;
  taken();
}
}  // namespace

void AWindowAnimationController::TellOpenFinished(WindowAnimationCallback& callback) {
  CallOnce(callback);
  _onOpenAnimationFinishedSignal.Emit();
}

void AWindowAnimationController::TellCloseFinished(WindowAnimationCallback& callback) {
  _onCloseAnimationFinishedSignal.Emit();
  CallOnce(callback);
}

}  // namespace zindle
