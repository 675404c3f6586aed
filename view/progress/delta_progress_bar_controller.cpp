/*
 * Keeps two values, the progress as target and the displayed value that trails it, and lets a
 * tween close the gap. ProgressChanged lays out both fills and then starts or stops the glide; the
 * tween's steps return through DisplayedProgress, which moves one fill and notifies. The quiet
 * setters let both values be changed before a single ProgressChanged.
 */
#include "view/progress/delta_progress_bar_controller.h"

#include <cmath>

#include "core/util/math_helper.h"
#include "platform/tween/tween.h"
#include "view/progress/progress_bar_action.h"

namespace zindle {

void DeltaProgressBarController::Awake() { JumpToProgress(_progress); }

void DeltaProgressBarController::OnDestroy() {
  // The tween callbacks hold a plain pointer to this bar, so the glide has to stop before the bar
  // is gone.
  StopAction(_sequenceAction);
  _sequenceAction.reset();
}

void DeltaProgressBarController::DisplayedProgress(float value) {
  if (value == _displayedProgress) return;
  SetDisplayedProgress(value);
  if (DeltaProgressBarView* view = ProgressBarView.Get()) view->SetDeltaProgress(_displayedProgress);
  OnChangeEvent.Invoke(this);
}

void DeltaProgressBarController::SetDisplayedProgress(float value) {
  if (Constrain) value = MathHelper::Limit(value, Range.x, Range.y);
  _displayedProgress = value;
}

void DeltaProgressBarController::SetStaticProgress(float value) {
  const bool animate = _animate;
  // The flag is written directly, not through SetAnimateBehaviour, so putting it back does not
  // start a glide over the still delta.
  _animate = false;
  Progress(value);
  _animate = animate;
}

void DeltaProgressBarController::SetAnimateBehaviour(bool state) {
  if (state == _animate) return;
  _animate = state;
  if (state) {
    StartAnimation();
  } else {
    DisposeActiveAction();
  }
}

void DeltaProgressBarController::JumpToProgress(float progress) {
  SetProgress(progress);
  DisplayedProgress(progress);
  // Both values are now equal, so a jump to 0.6 puts both fills at 0.6 and no delta shows.
  if (DeltaProgressBarView* view = ProgressBarView.Get()) view->Setup(Progress(), DisplayedProgress());
  if (_sequenceAction) StopAction(_sequenceAction);
}

void DeltaProgressBarController::StartAnimation() {
  // Gaps below the minimum are closed in one step: with 0.01, going from 0.5 to 0.505 snaps
  // instead of gliding.
  if (std::fabs(Progress() - DisplayedProgress()) < MinimumDeltaAnimation) {
    // A tween still heading for an older target would carry the fill past this one.
    DisposeActiveAction();
    DisplayedProgress(Progress());
    return;
  }
  engine::Tween tween = engine::Tweens::To([this] { return DisplayedProgress(); },
                                           [this](float v) { DisplayedProgress(v); }, Progress(), Duration);
  tween.SetEase(Ease).SetTarget(this);
  PlayThroughAction(_sequenceAction, std::move(tween), Delay, nullptr);
}

void DeltaProgressBarController::EndAnimation() { DisposeActiveAction(); }

void DeltaProgressBarController::DisposeActiveAction() { StopAction(_sequenceAction); }

void DeltaProgressBarController::SetProgressChange(float currentProgress, float newProgress) {
  SetProgress(newProgress);
  SetDisplayedProgress(currentProgress);
  ProgressChanged();
}

void DeltaProgressBarController::SetProgressDelta(float currentProgress, float deltaProgress) {
  // The sum is limited while Constrain is set: 0.9 plus 0.3 is stored as 1 under the default
  // Range, and the glide covers 0.1.
  SetProgress(currentProgress + deltaProgress);
  SetDisplayedProgress(currentProgress);
  ProgressChanged();
}

void DeltaProgressBarController::ProgressChanged() {
  // Setup comes before the animation because it picks the fill that the tween's steps will move.
  if (DeltaProgressBarView* view = ProgressBarView.Get()) view->Setup(Progress(), DisplayedProgress());
  if (_animate) {
    StartAnimation();
  } else {
    DisposeActiveAction();
  }
  OnChangeEvent.Invoke(this);
}

void DeltaProgressBarController::SetFIllColor(const glm::vec4& color) {
  if (DeltaProgressBarView* view = ProgressBarView.Get()) view->SetMainFillColor(color);
}

void DeltaProgressBarController::SetDeltaFIllColor(const glm::vec4& color) {
  if (DeltaProgressBarView* view = ProgressBarView.Get()) view->SetDeltaFillColor(color);
}

}  // namespace zindle
