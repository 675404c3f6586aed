/*
 * Moves a panel with a rewarded-video button in and out as game events arrive. Awake subscribes to
 * two optional variables, Start puts the panel out and registers three event handlers, and
 * OnDestroy undoes both sets. The _hasLevelBeenRestarted flag links the events: a revive result
 * sets it, a completed level clears it, and a cancelled aim brings the panel back only while it is
 * set.
 */
#include "interface/buttons/skip_level_button.h"

#include "gameplay/events/event_aim_result.h"
#include "gameplay/events/event_level_completed.h"
#include "gameplay/events/event_revive_offer_result.h"
#include "gameplay/root/zindle_game.h"
#include "interface/hud/hint_messages_manager.h"

namespace zindle {

namespace {

using BoolCallback = AVariable<bool>::Callback;

// The method is a template argument, so registering and unregistering can build handlers for the
// same method and object without storing them.
template <class T, void (SkipLevelButton::*Method)(T&)>
EventHandler<T> HandlerOf(SkipLevelButton* self) {
  return EventHandler<T>::template Bind<Method>(self);
}

}  // namespace

void SkipLevelButton::Awake() {
  VideoButtonWithErrorMessage::Awake();
  if (AVariable<bool>* shot = IsShotInProgress.Get()) {
    shot->RegisterAutoUpdate(BoolCallback(this, &SkipLevelButton::OnShotInProgressChanged));
  }
  if (AVariable<bool>* aiming = IsAiming.Get()) {
    aiming->RegisterAutoUpdate(BoolCallback(this, &SkipLevelButton::OnIsAimingChanged));
  }
}

void SkipLevelButton::Start() {
  // Comes before the bus check, so the panel starts out even when there is no bus to register
  // with.
  if (zindle::SlideIn* panel = SlideIn.Get()) panel->SetStateOut();
  EventAggregator* bus = ZindleGame::LiveEventAggregator();
  if (bus == nullptr) return;
  bus->Register<EventReviveOfferResult>(HandlerOf<EventReviveOfferResult, &SkipLevelButton::OnReviveResult>(this));
  bus->Register<EventLevelCompleted>(HandlerOf<EventLevelCompleted, &SkipLevelButton::OnLevelCompleted>(this));
  bus->Register<EventAimResult>(HandlerOf<EventAimResult, &SkipLevelButton::OnAimResult>(this));
  _registered = true;
}

void SkipLevelButton::OnDestroy() {
  VideoButtonWithErrorMessage::OnDestroy();
  EventAggregator* bus = ZindleGame::EventAggregator();
  // Start may have returned before registering, and the bus may already be disposed during
  // teardown; in either case there is nothing to unregister.
  if (_registered && bus != nullptr && !bus->IsDisposed()) {
    bus->Unregister<EventReviveOfferResult>(HandlerOf<EventReviveOfferResult, &SkipLevelButton::OnReviveResult>(this));
    bus->Unregister<EventLevelCompleted>(HandlerOf<EventLevelCompleted, &SkipLevelButton::OnLevelCompleted>(this));
    bus->Unregister<EventAimResult>(HandlerOf<EventAimResult, &SkipLevelButton::OnAimResult>(this));
  }
  _registered = false;
  // The variables do not depend on the bus, so they are released whether or not the block above
  // ran.
  if (AVariable<bool>* shot = IsShotInProgress.Get()) {
    shot->UnregisterAutoUpdate(BoolCallback(this, &SkipLevelButton::OnShotInProgressChanged));
  }
  if (AVariable<bool>* aiming = IsAiming.Get()) {
    aiming->UnregisterAutoUpdate(BoolCallback(this, &SkipLevelButton::OnIsAimingChanged));
  }
}

void SkipLevelButton::SetState(bool ready) {
  VideoButtonWithErrorMessage::SetState(ready);
  if (engine::GameObject* hint = Hint.Get()) hint->SetActive(ready);
}

void SkipLevelButton::OnVideoWatched() {
  // The base handling comes first, so it is finished before the level manager is asked to skip.
  VideoButtonWithErrorMessage::OnVideoWatched();
  SlideOutPanel();
  if (zindle::LevelManager* levels = LevelManager.Get()) levels->SkipLevel();
}

void SkipLevelButton::OnReviveResult(EventReviveOfferResult&) {
  // The content of the result is not read: whatever the player answered, the panel comes in.
  _hasLevelBeenRestarted = true;
  SlideInPanel();
}

void SkipLevelButton::OnLevelCompleted(EventLevelCompleted&) {
  _hasLevelBeenRestarted = false;
  SlideOutPanel();
}

void SkipLevelButton::OnAimResult(EventAimResult& e) {
  // After a revive result a cancelled aim slides the panel in. In a level without one, the same
  // cancel slides it out, as does an aim that was not cancelled.
  if (e.Canceled && _hasLevelBeenRestarted) {
    SlideInPanel();
  } else {
    SlideOutPanel();
  }
}

void SkipLevelButton::OnShotInProgressChanged(const bool& value) {
  if (value) {
    // The flag also makes UpdateVisualState compute not ready, so a video becoming available in
    // mid-shot does not light the button up again.
    IsDisabledWithMessage = true;
    DisabledMessageTerm = HintMessagesManager::TryAgainLaterTerm();
    SetState(false);
  } else {
    // Must be cleared before UpdateVisualState, which reads it; in the reverse order the button
    // would stay unavailable after the shot.
    IsDisabledWithMessage = false;
    DisabledMessageTerm.clear();
    UpdateVisualState();
  }
}

void SkipLevelButton::OnIsAimingChanged(const bool& value) {
  // The end of an aim is left to OnAimResult, which knows whether it was cancelled.
  if (value) SlideOutPanel();
}

void SkipLevelButton::SlideInPanel() {
  if (zindle::SlideIn* panel = SlideIn.Get()) panel->TweenSlideIn();
}

void SkipLevelButton::SlideOutPanel() {
  if (zindle::SlideIn* panel = SlideIn.Get()) panel->TweenSlideOut();
}

}  // namespace zindle
