/*
 * Takes progress values through storage, drawing and notification for plain, animated and delta
 * bars, with their views and colour companions. A write to Progress is stored and handed to the
 * virtual ProgressChanged: the plain bar redraws at once, while the other two may start a tween
 * whose steps come back through DisplayedProgress. Such tweens run inside one sequence action per
 * bar, which PlayThroughAction retargets and StopAction kills. The steps raise OnChangeEvent,
 * where the colour companions listen and write colours back into the bar. A bar must stop its
 * action before it goes away, because the tween callbacks point at it.
 */
#include "view/progress/progress_bars.h"

#include <cmath>
#include <stdexcept>

#include <glm/common.hpp>

#include "core/game/agame.h"
#include "core/util/math_helper.h"
#include "core/sequencer/sequencer.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween.h"

namespace zindle {

namespace {

// Plays the tween through the bar's one reusable action: made and handed over the first time,
// retargeted afterwards (handed over again once the sequencer has let go of it).
void PlayThroughAction(std::shared_ptr<TweenSequenceAction>& action, engine::Tween tween, float delay,
                       const char* name) {
  ISequencer* sequencer = AGame::Service<ISequencer>();
  if (!action) {
    action = std::make_shared<TweenSequenceAction>(std::move(tween), delay);
    if (name != nullptr) action->SetStringID(name);
    // Without an ISequencer the action is still created and kept, but it is not handed over to be
    // played.
    if (sequencer != nullptr) sequencer->AddSingleImmediate(action);
    return;
  }
  // Taken before Reset, so the answer describes the old run: an action that was still active is
  // already listed and only needs its new tween.
  const bool wasActive = action->IsActive();
  action->Reset(std::move(tween), delay, false, false);
  if (!wasActive && sequencer != nullptr) sequencer->AddSingleImmediate(action);
}

// Disposing alone would leave the tween running; killing stops it too. A killed action may still
// sit in the sequencer's list until its next update, so it is not reused: the next animation makes
// a new one rather than being listed twice.
void StopAction(std::shared_ptr<TweenSequenceAction>& action) {
  if (action && action->IsActive()) {
    action->Kill(false);
    // Clearing the caller's pointer makes the next PlayThroughAction build a fresh action; one
    // that had already finished is left in place for reuse.
    action.reset();
  }
}

}  // namespace

// ---- AProgressBarController ----

void AProgressBarController::Progress(float value) {
  SetProgress(value);
  ProgressChanged();
}

void AProgressBarController::SetProgress(float progress) {
  // With the default Range, 1.3 is stored as 1 and -0.2 as 0; with Constrain off the value is kept
  // as given.
  if (Constrain) progress = MathHelper::Limit(progress, Range.x, Range.y);
  _progress = progress;
}

void AProgressBarController::ProgressChanged() { OnChangeEvent.Invoke(this); }

// ---- BasicProgressBarView ----

void BasicProgressBarView::SetFill(float fill) {
  if (engine::Image* image = FillImage.Get()) image->SetFillAmount(fill);
}

void BasicProgressBarView::SetFillColor(const glm::vec4& color) {
  if (engine::Image* image = FillImage.Get()) image->SetColor(color);
}

// ---- BasicProgressBarController ----

void BasicProgressBarController::Awake() { ProgressChanged(); }

void BasicProgressBarController::SetFIllColor(const glm::vec4& color) {
  if (BasicProgressBarView* view = ProgressBarView.Get()) view->SetFillColor(color);
}

void BasicProgressBarController::ProgressChanged() {
  // The fill is drawn before the base class notifies, so a listener that looks at the bar finds it
  // current.
  if (BasicProgressBarView* view = ProgressBarView.Get()) view->SetFill(Progress());
  AProgressBarController::ProgressChanged();
}

// ---- AnimatedProgressBarController ----

void AnimatedProgressBarController::Awake() { JumpToProgress(_progress); }

void AnimatedProgressBarController::OnDestroy() {
  // The sequencer must not step an action whose tween writes into this bar.
  StopAction(_sequenceAction);
  // StopAction leaves an inactive action where it is, so this drops that one as well.
  _sequenceAction.reset();
}

void AnimatedProgressBarController::DisplayedProgress(float value) {
  // Stored as given, without the limit to Range that SetProgress applies; this is the setter the
  // tween calls on its steps.
  _displayedProgress = value;
  if (BasicProgressBarView* view = ProgressBarView.Get()) view->SetFill(value);
  OnChangeEvent.Invoke(this);
}

void AnimatedProgressBarController::ProgressChanged() {
  // No tween is made when the fill already stands at the target, though the listeners are still
  // told below.
  if (DisplayedProgress() != Progress()) {
    engine::Tween tween = engine::Tweens::To([this] { return DisplayedProgress(); },
                                             [this](float v) { DisplayedProgress(v); }, Progress(), Duration);
    tween.SetEase(Ease).SetTarget(this);
    PlayThroughAction(_sequenceAction, std::move(tween), Delay, kActionName);
  }
  // Listeners hear of the new target now, before the fill has moved, and again on each tween step
  // through DisplayedProgress.
  OnChangeEvent.Invoke(this);
}

void AnimatedProgressBarController::JumpToProgress(float progress) {
  // A glide still under way would carry the fill away from where it was just put.
  StopAction(_sequenceAction);
  SetProgress(progress);
  // Written to the field directly, because the setter would draw and notify once more than needed.
  _displayedProgress = progress;
  // Names the plain bar's version on purpose: it draws and notifies, while this class's own
  // override could start a glide.
  BasicProgressBarController::ProgressChanged();
}

// ---- DeltaProgressBarView ----

void DeltaProgressBarView::Setup(float targetFill, float currentFill) {
  _targetFill = targetFill;
  // The sign of the gap decides which fill will move. Rising from 0.3 to 0.8 gives Increasing,
  // with main at 0.3 growing towards a delta fixed at 0.8; falling from 0.8 to 0.3 gives
  // Decreasing, with main fixed at 0.3 and the delta shrinking from 0.8.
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

// Moves the fill that stands for the displayed value and leaves the one at the target alone, so it
// depends on the mode left by the last Setup.
void DeltaProgressBarView::SetDeltaProgress(float value) {
  switch (_currentMode) {
    case BarMode::Decreasing:
      SetDeltaFill(value);
      return;
    case BarMode::Increasing:
      SetMainFill(value);
      return;
  }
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

// ---- DeltaProgressBarController ----

void DeltaProgressBarController::Awake() { JumpToProgress(_progress); }

void DeltaProgressBarController::OnDestroy() {
  // Must happen while the bar still exists, since the tween's getter and setter both reach into
  // it.
  StopAction(_sequenceAction);
  _sequenceAction.reset();
}

void DeltaProgressBarController::DisplayedProgress(float value) {
  // A repeated value causes no drawing and no event, which keeps listeners quiet when a step
  // changes nothing.
  if (value == _displayedProgress) return;
  SetDisplayedProgress(value);
  // Passes the stored field, not the argument, so the view gets the value after limiting.
  if (DeltaProgressBarView* view = ProgressBarView.Get()) view->SetDeltaProgress(_displayedProgress);
  OnChangeEvent.Invoke(this);
}

void DeltaProgressBarController::SetDisplayedProgress(float value) {
  if (Constrain) value = MathHelper::Limit(value, Range.x, Range.y);
  _displayedProgress = value;
}

void DeltaProgressBarController::SetStaticProgress(float value) {
  const bool animate = _animate;
  // With the flag off, ProgressChanged stops a running glide and leaves the displayed value where
  // it stands, so the gap stays visible.
  _animate = false;
  Progress(value);
  // A plain restore; going through SetAnimateBehaviour would call StartAnimation and close the gap
  // just made.
  _animate = animate;
}

void DeltaProgressBarController::SetAnimateBehaviour(bool state) {
  if (state == _animate) return;
  _animate = state;
  if (state) {
    // Switching on closes a gap left standing while animation was off; switching off freezes the
    // delta at its present size.
    StartAnimation();
  } else {
    DisposeActiveAction();
  }
}

void DeltaProgressBarController::JumpToProgress(float progress) {
  SetProgress(progress);
  DisplayedProgress(progress);
  // Lays out both fills again with target and displayed value alike, since the call above moved
  // only one of them and kept the old mode.
  if (DeltaProgressBarView* view = ProgressBarView.Get()) view->Setup(Progress(), DisplayedProgress());
  if (_sequenceAction) StopAction(_sequenceAction);
}

void DeltaProgressBarController::StartAnimation() {
  // The distance is taken without its sign, so small gains and small losses both snap: 0.505 to
  // 0.5 is under the default 0.01.
  if (std::fabs(Progress() - DisplayedProgress()) < MinimumDeltaAnimation) {
    // A tween still heading for an older target would carry the fill past this one.
    DisposeActiveAction();
    DisplayedProgress(Progress());
    return;
  }
  engine::Tween tween = engine::Tweens::To([this] { return DisplayedProgress(); },
                                           [this](float v) { DisplayedProgress(v); }, Progress(), Duration);
  tween.SetEase(Ease).SetTarget(this);
  // A glide already under way is retargeted through the same action, so two tweens do not pull at
  // the displayed value together.
  PlayThroughAction(_sequenceAction, std::move(tween), Delay, nullptr);
}

void DeltaProgressBarController::EndAnimation() { DisposeActiveAction(); }

void DeltaProgressBarController::DisposeActiveAction() { StopAction(_sequenceAction); }

void DeltaProgressBarController::SetProgressChange(float currentProgress, float newProgress) {
  // Both values are stored quietly first, so the view and the listeners meet the new pair in one
  // go and not a half-changed state.
  SetProgress(newProgress);
  SetDisplayedProgress(currentProgress);
  ProgressChanged();
}

void DeltaProgressBarController::SetProgressDelta(float currentProgress, float deltaProgress) {
  // Limited like any other progress: 0.2 with a delta of -0.5 is stored as 0 under the default
  // Range, and the fill then falls by 0.2.
  SetProgress(currentProgress + deltaProgress);
  SetDisplayedProgress(currentProgress);
  ProgressChanged();
}

void DeltaProgressBarController::ProgressChanged() {
  // Must precede StartAnimation, whose steps, or immediate snap, move whichever fill this call
  // selects.
  if (DeltaProgressBarView* view = ProgressBarView.Get()) view->Setup(Progress(), DisplayedProgress());
  if (_animate) {
    StartAnimation();
  } else {
    // With animation off, a glide left from an earlier change would otherwise go on closing the
    // gap.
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

// ---- colour companions ----

void DeltaProgressBarColorController::Awake() {
  _progressBarController = GetComponent<DeltaProgressBarController>();
  if (DeltaProgressBarController* bar = _progressBarController.Get()) {
    bar->OnChangeEvent.Add({this, &DeltaProgressBarColorController::OnChange});
    // Colours the bar straight away, as changes raised before the subscription went unheard.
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
  // Compares target with displayed value, so the colour tells the direction of the change still to
  // be shown. Only a colour is written, so this handler raises no further change event.
  delta->SetDeltaFIllColor(delta->Progress() - delta->DisplayedProgress() < 0.0f ? DecreasingColor : IncreasingColor);
}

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
  // Comes after the removal, which needs the reference to reach the bar.
  _progressBarController.Reset();
}

glm::vec4 ProgressBarGradientColorController::GetColor(float value) const {
  // The square bends the blend towards EmptyColor: 0.5 gives 0.25 and 0.9 gives 0.81, while 0 and
  // 1 stay at the two end colours.
  float factor = value * value;
  // An empty range gives no number; show the empty colour rather than garbage.
  if (!(factor >= 0.0f)) factor = 0.0f;
  factor = glm::clamp(factor, 0.0f, 1.0f);
  return EmptyColor + (FullColor - EmptyColor) * factor;
}

void ProgressBarGradientColorController::OnChange(AProgressBarController* bar) {
  if (bar == nullptr) return;
  // Uses the displayed value as a share of the upper bound, so the tint follows a glide. On a
  // delta bar SetFIllColor reaches the main fill, leaving the delta fill to its own companion.
  bar->SetFIllColor(GetColor(bar->DisplayedProgress() / bar->Range.y));
}

}  // namespace zindle
