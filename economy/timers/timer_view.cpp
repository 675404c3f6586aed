/*
 * Follows a controller's state signal while the view is shown and turns each state into a preset,
 * a written time and a running or stopped refresh routine. UpdateState is the single path for
 * this, called by the signal and directly on show, hide and controller change. The routine only
 * rewrites the time; it does not change the state.
 */
#include "economy/timers/timer_view.h"

#include <stdexcept>

#include "core/util/date_time_helper.h"

namespace zindle {

void TimerView::SetBaseTimerController(BaseTimerController* controller) {
  // The old controller is needed for the disconnect, so this comes before the reference is
  // replaced. A hidden view only stores the new one; OnShow connects it.
  StopListening(_controller.Get());
  _controller = engine::Ref<BaseTimerController>(controller);
  if (controller != nullptr && IsVisible()) Listen(controller);
  if (IsVisible()) UpdateState(controller != nullptr ? controller->State() : TimerState::Undefined);
}

void TimerView::Listen(BaseTimerController* controller) {
  if (_listening || controller == nullptr) return;
  // A lambda cannot be found again by comparison, so slot 1 names it; StopListening has to use the
  // same number.
  controller->SignalOnTimerStateChange().Connect(this, 1, [this](TimerState s) { UpdateState(s); });
  _listening = true;
}

void TimerView::StopListening(BaseTimerController* controller) {
  if (!_listening) return;
  if (controller != nullptr) controller->SignalOnTimerStateChange().Disconnect(this, engine::SlotId{1});
  _listening = false;
}

void TimerView::OnShow() {
  AViewBehaviour::OnShow();
  if (BaseTimerController* c = _controller.Get()) {
    Listen(c);
    // Changes made while hidden were not heard, so the state is read once.
    UpdateState(c->State());
  }
}

void TimerView::OnHide() {
  AViewBehaviour::OnHide();
  if (BaseTimerController* c = _controller.Get()) {
    StopListening(c);
    UpdateState(TimerState::Undefined);
  }
}

void TimerView::OnDisable() {
  AViewBehaviour::OnDisable();
  // The engine stops the routines of a disabled behaviour.
  _refreshing = false;
}

void TimerView::OnDestroy() {
  StopListening(_controller.Get());
  AViewBehaviour::OnDestroy();
}

void TimerView::UpdateState(TimerState state) {
  switch (state) {
    case TimerState::Paused:
      OnTimerPaused();
      DoTimeUpdate();
      StopRefresh();
      break;
    case TimerState::Running:
      OnTimerRunning();
      DoTimeUpdate();
      StartRefresh();
      break;
    default:
      StopRefresh();
      // Zero is written instead of asking the controller, which gives the largest span when there
      // is no record.
      UpdateTime(TimeSpan::Zero());
      if (state == TimerState::NotRunning) OnTimerIdle();
      if (state == TimerState::Expired) OnTimerExpired();
      break;
  }
}

void TimerView::DoTimeUpdate() {
  if (BaseTimerController* c = _controller.Get()) UpdateTime(c->GetRemainingTimeSpan());
}

void TimerView::UpdateTime(TimeSpan span) {
  engine::Text* text = TimeText.Get();
  if (text == nullptr) return;
  switch (DisplayFormat) {
    case TimerDisplayFormat::Full: text->SetText(DateTimeHelper::TimeSpanToString(span, OptionalDivider)); return;
    case TimerDisplayFormat::RelevantValues:
      text->SetText(DateTimeHelper::TimeSpanToStringRelevantValues(span, OptionalDivider));
      return;
    case TimerDisplayFormat::HighestTwo: text->SetText(DateTimeHelper::TimeSpanToStringHighest2(span, OptionalDivider)); return;
    case TimerDisplayFormat::HighestOne: text->SetText(DateTimeHelper::TimeSpanToStringHighestOne(span, OptionalDivider)); return;
    case TimerDisplayFormat::Digital: text->SetText(DateTimeHelper::TimeSpanToIntervalDigital(span, OptionalDivider)); return;
  }
  throw std::out_of_range("[TimerView] UpdateTime() - DisplayFormat " + std::to_string(static_cast<int>(DisplayFormat)) +
                          " is out of range");
}

void TimerView::StartRefresh() {
  // A repeated Running report keeps the routine it has, so two do not run side by side.
  if (_refreshing || !IsActiveAndEnabled()) return;
  _refreshing = true;
  _routine = StartCoroutine(Refresh());
}

void TimerView::StopRefresh() {
  if (!_refreshing) return;
  _refreshing = false;
  StopCoroutine(_routine);
}

engine::Routine TimerView::Refresh() {
  while (true) {
    // Waits first because UpdateState has already written the time. The interval is read each
    // round, so a change counts from the next wait.
    co_await engine::WaitForSecondsRealtime{UpdateFrequency};
    DoTimeUpdate();
  }
}

}  // namespace zindle
