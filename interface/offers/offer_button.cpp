/*
 * Ties the button's visibility to the state of the offer timer. Enabling follows the timer and
 * disabling lets go of it, while showing and hiding handle the click subscription. Visibility
 * comes first from the offers manager and afterwards from the timer's signals, both applied
 * through SetOfferShown.
 */
#include "interface/offers/offer_button.h"

#include "core/game/a_game.h"
#include "meta/offers/a_offers_manager.h"

namespace zindle {

void SpecialOfferButton::OnEnable() {
  ParentViewBehaviour::OnEnable();
  Follow();
}

void SpecialOfferButton::OnDisable() {
  StopFollowing();
  ParentViewBehaviour::OnDisable();
}

void SpecialOfferButton::Follow() {
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  BaseTimerController* timer = offers != nullptr ? offers->SpecialOfferTimer() : nullptr;
  // Set before the early return, so enabling refreshes the visibility even when there is no timer
  // to follow.
  SetOfferShown(offers != nullptr && offers->IsOfferActive());
  if (timer == nullptr || _followedTimer.Get() == timer) return;
  StopFollowing();
  timer->SignalOnTimerStateChange().Connect(this, [this](TimerState state) { OnOfferTimerState(state); });
  _followedTimer = timer;
}

void SpecialOfferButton::SetOfferShown(bool shown) {
  // A button on this component's own object is left active: deactivating that object would disable
  // this component too, and OnDisable drops the timer connection. The timer view below is treated
  // the same way.
  if (engine::Button* button = OfferButton.Get(); button != nullptr && button->GetGameObject() != GetGameObject()) {
    button->GetGameObject()->SetActive(shown);
  }
  if (zindle::TimerView* view = TimerView.Get(); view != nullptr && view->GetGameObject() != GetGameObject()) {
    view->GetGameObject()->SetActive(shown);
  }
  SetForceHide(!shown);
}

void SpecialOfferButton::StopFollowing() {
  if (BaseTimerController* timer = _followedTimer.Get()) timer->SignalOnTimerStateChange().DisconnectAll(this);
  _followedTimer = nullptr;
}

void SpecialOfferButton::OnShow() {
  ParentViewBehaviour::OnShow();
  _clicked = false;
  if (zindle::TimerView* view = TimerView.Get()) view->SetBaseTimerController(_followedTimer.Get());
  if (engine::Button* button = OfferButton.Get(); button != nullptr && _subscribedButton.Get() != button) {
    button->onClick().Add({this, &SpecialOfferButton::OnClick});
    _subscribedButton = button;
  }
}

void SpecialOfferButton::OnHide() {
  if (engine::Button* button = _subscribedButton.Get()) button->onClick().Remove({this, &SpecialOfferButton::OnClick});
  _subscribedButton = nullptr;
  ParentViewBehaviour::OnHide();
}

void SpecialOfferButton::OnClick() {
  // Set before the offer is shown, so an expiry raised during that call already finds the click
  // and leaves the button visible.
  _clicked = true;
  if (ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>()) {
    offers->ShowActiveOffer(SpecialOfferSource::IconOnRight());
  }
}

void SpecialOfferButton::OnOfferTimerState(TimerState state) {
  switch (state) {
    case TimerState::Running:
    case TimerState::Paused:
      SetOfferShown(true);
      break;
    default:
      // Every state other than Running and Paused ends up here.
      if (!_clicked) SetOfferShown(false);
      break;
  }
}

}  // namespace zindle
