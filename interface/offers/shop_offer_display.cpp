/*
 * Shows the active offer inside the shop, or a placeholder object and the cooldown when none is
 * running. Showing connects to the offer timer, the cooldown timer and the display's result, and
 * hiding disconnects from all three. Refresh chooses between the two objects, and an expired
 * cooldown asks the manager to start a new offer.
 */
#include "interface/offers/shop_offer_display.h"

#include "core/game/a_game.h"
#include "meta/offers/a_offers_manager.h"

namespace zindle {

namespace {

void SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

}  // namespace

void ShopSpecialOfferDisplay::Awake() {
  AViewBehaviour::Awake();
  // Set once, ahead of any purchase, so that result events from this display name the shop as
  // their source.
  if (zindle::SpecialOfferDisplay* display = SpecialOfferDisplay.Get()) display->Source = SpecialOfferSource::IAPShop();
}

void ShopSpecialOfferDisplay::OnShow() {
  AViewBehaviour::OnShow();
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  if (offers != nullptr) {
    if (BaseTimerController* timer = offers->SpecialOfferTimer()) {
      timer->SignalOnTimerStateChange().Connect(this, [this](TimerState state) { OnOfferTimerState(state); });
      _offerTimer = timer;
    }
    if (BaseTimerController* cooldown = offers->SpecialOfferCooldownTimer()) {
      cooldown->SignalOnTimerStateChange().Connect(this, [this](TimerState state) { OnCooldownTimerState(state); });
      _cooldownTimer = cooldown;
    }
  }
  // The signal reports only changes, so the current state is applied by hand. This comes before
  // Refresh because an already expired cooldown may start an offer, which Refresh can then show.
  if (BaseTimerController* cooldown = _cooldownTimer.Get()) OnCooldownTimerState(cooldown->State());
  Refresh();
  if (zindle::SpecialOfferDisplay* display = SpecialOfferDisplay.Get()) {
    display->ResultSignal().Connect(this, [this](bool) { Refresh(); });
    _listenedDisplay = display;
  }
}

void ShopSpecialOfferDisplay::OnHide() {
  StopListening();
  AViewBehaviour::OnHide();
}

// Works on the remembered objects and does not ask the manager again, so it disconnects from
// exactly what OnShow connected to.
void ShopSpecialOfferDisplay::StopListening() {
  if (BaseTimerController* timer = _offerTimer.Get()) timer->SignalOnTimerStateChange().DisconnectAll(this);
  if (BaseTimerController* timer = _cooldownTimer.Get()) timer->SignalOnTimerStateChange().DisconnectAll(this);
  if (zindle::SpecialOfferDisplay* display = _listenedDisplay.Get()) display->ResultSignal().DisconnectAll(this);
  _offerTimer = nullptr;
  _cooldownTimer = nullptr;
  _listenedDisplay = nullptr;
}

void ShopSpecialOfferDisplay::Refresh() {
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  std::shared_ptr<ISpecialOfferRewardPack> active = offers != nullptr ? offers->GetActiveOffer() : nullptr;
  // A non-null active offer implies a non-null manager, so the second test is reached only when
  // offers can be used.
  const bool running = active != nullptr && offers->IsOfferTimerRunning();
  SetObjectActive(ActiveOfferObject, running);
  SetObjectActive(InactiveOfferObject, !running);
  if (running) {
    // SetOffer also registers a showing, so each Refresh with a running offer counts as one.
    if (zindle::SpecialOfferDisplay* display = SpecialOfferDisplay.Get()) display->SetOffer(active);
  }
}

void ShopSpecialOfferDisplay::OnOfferTimerState(TimerState state) {
  if (state != TimerState::Expired) return;
  const zindle::SpecialOfferDisplay* display = SpecialOfferDisplay.Get();
  // Refreshing now could replace the offer and clear the progress flag while the store is still
  // working; the purchase result needs that offer to match its product id.
  if (display != nullptr && display->IsPurchaseInProgress()) return;
  Refresh();
}

void ShopSpecialOfferDisplay::OnCooldownTimerState(TimerState state) {
  const bool running = state == TimerState::Running;
  // The view gets the timer only while the cooldown runs; in any other state it is given null and
  // the cooldown object is hidden.
  if (TimerView* view = CooldownTimerView.Get()) view->SetBaseTimerController(running ? _cooldownTimer.Get() : nullptr);
  SetObjectActive(CooldownObject, running);
  if (state == TimerState::Expired) {
    if (ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>()) offers->TryStartOffer(SpecialOfferSource::PopUp());
  }
}

}  // namespace zindle
