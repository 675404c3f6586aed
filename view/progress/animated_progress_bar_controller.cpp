#include "view/progress/animated_progress_bar_controller.h"

#include "platform/tween/tween.h"
#include "view/progress/basic_progress_bar_view.h"
#include "view/progress/progress_bar_action.h"

namespace zindle {

void AnimatedProgressBarController::Awake() { JumpToProgress(_progress); }

void AnimatedProgressBarController::OnDestroy() {
  // The sequencer must not step an action whose tween writes into this bar.
  StopAction(_sequenceAction);
  _sequenceAction.reset();
}

void AnimatedProgressBarController::DisplayedProgress(float value) {
  _displayedProgress = value;
  if (BasicProgressBarView* view = ProgressBarView.Get()) view->SetFill(value);
  OnChangeEvent.Invoke(this);
}

void AnimatedProgressBarController::ProgressChanged() {
  if (DisplayedProgress() != Progress()) {
    engine::Tween tween = engine::Tweens::To([this] { return DisplayedProgress(); },
                                             [this](float v) { DisplayedProgress(v); }, Progress(), Duration);
    tween.SetEase(Ease).SetTarget(this);
    PlayThroughAction(_sequenceAction, std::move(tween), Delay, kActionName);
  }
  OnChangeEvent.Invoke(this);
}

void AnimatedProgressBarController::JumpToProgress(float progress) {
  // A glide still under way would carry the fill away from where it was just put.
  StopAction(_sequenceAction);
  SetProgress(progress);
  _displayedProgress = progress;
  BasicProgressBarController::ProgressChanged();
}

}  // namespace zindle
