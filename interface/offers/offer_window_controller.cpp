/*
 * Runs the offer window and turns each way it can end into one bought or not-bought outcome.
 * Preparation checks the pack, starts the timer and fills the display; the display's result, the
 * timer's expiry and the close button then all lead to Close. The timer and close button are
 * listened to while the window is shown, the display's result from preparation until closing.
 */
#include "interface/offers/offer_window_controller.h"

#include "core/game/a_game.h"
#include "gameplay/analytics/i_analytics.h"
#include "gameplay/root/zindle_game.h"
#include "meta/offers/a_offers_manager.h"
#include "meta/offers/event_offer_result.h"
#include "meta/offers/offer_reward_pack.h"

namespace zindle {

namespace {

constexpr double kSecondsPerHour = 3600.0;

}  // namespace

void SpecialOfferWindowController::PrepareToOpenWindow(SpecialOfferWindowContext* context) {
  // Both are reset first, so a failed preparation leaves no offer or outcome from an earlier
  // opening behind.
  _offer = nullptr;
  _offerBought = false;
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  BaseTimerController* timer = offers != nullptr ? offers->SpecialOfferTimer() : nullptr;
  auto* pack = context != nullptr ? dynamic_cast<SpecialOfferRewardPack*>(context->RewardPack.get()) : nullptr;
  if (pack == nullptr) {
    // With nothing to show, a running offer timer is expired before the exception ends the
    // preparation.
    if (timer != nullptr && timer->IsRunning()) timer->ExpireTimer(true, false);
    throw std::invalid_argument("[SpecialOfferWindowController] PrepareToOpenWindow() - No offer to show");
  }
  _offer = context->RewardPack;
  _source = context->Source;
  zindle::SpecialOfferDisplay* display = SpecialOfferDisplay.Get();
  // Set before the display can report a purchase, because its result event carries this source.
  if (display != nullptr) display->Source = _source;
  // The duration is in hours and the timer takes seconds: 2 hours become 7200.
  if (timer != nullptr && !timer->IsRunning()) timer->StartTimer(pack->HourDuration() * kSecondsPerHour, pack->OfferID());
  if (const auto& reward = pack->ZindleRewardInstance()) {
    CurrencyDefinitionList currencies;
    for (const CurrencyDefinitionDouble* currency : reward->GetContainedCurrencies()) {
      currencies.emplace_back(const_cast<CurrencyDefinitionDouble*>(currency));
    }
    OverlayCurrencies = std::move(currencies);
  }
  if (display != nullptr) {
    display->SetOffer(_offer);
    // Preparing again before the window has closed must not connect twice, or one purchase would
    // call Close twice.
    if (_listenedDisplay.Get() != display) {
      display->ResultSignal().Connect(this, [this](bool bought) { Close(bought); });
      _listenedDisplay = display;
    }
  }
}

void SpecialOfferWindowController::OnShow() {
  ZindleWindowController<SpecialOfferWindowContext>::OnShow();
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  BaseTimerController* timer = offers != nullptr ? offers->SpecialOfferTimer() : nullptr;
  if (timer != nullptr && _listenedTimer.Get() != timer) {
    StopListeningToTimer();
    timer->SignalOnTimerStateChange().Connect(this, [this](TimerState state) { OnOfferTimerState(state); });
    _listenedTimer = timer;
  }
  if (engine::Button* close = CloseButton.Get(); close != nullptr && _subscribedClose.Get() != close) {
    close->onClick().Add({this, &SpecialOfferWindowController::OnCloseClicked});
    _subscribedClose = close;
  }
}

void SpecialOfferWindowController::OnHide() {
  StopListeningToTimer();
  if (engine::Button* close = _subscribedClose.Get()) close->onClick().Remove({this, &SpecialOfferWindowController::OnCloseClicked});
  _subscribedClose = nullptr;
  ZindleWindowController<SpecialOfferWindowContext>::OnHide();
}

void SpecialOfferWindowController::StopListeningToTimer() {
  if (BaseTimerController* timer = _listenedTimer.Get()) timer->SignalOnTimerStateChange().DisconnectAll(this);
  _listenedTimer = nullptr;
}

void SpecialOfferWindowController::OnOfferTimerState(TimerState state) {
  if (state != TimerState::Expired) return;
  const zindle::SpecialOfferDisplay* display = SpecialOfferDisplay.Get();
  // The buyer may still be in the store, so the window stays open; the purchase result decides
  // what happens next.
  if (display != nullptr && display->IsPurchaseInProgress()) return;
  Close(false);
}

void SpecialOfferWindowController::Close(bool bought) {
  // Stored before CloseWindow, because OnWindowClosing reads it to decide whether to raise the
  // not-bought event.
  _offerBought = bought;
  if (_offer) {
    if (auto* analytics = AGame::Service<IAnalytics>()) analytics->LogEvent(_offer->OfferID(), "bought", bought ? 1 : 0);
    if (ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>()) {
      offers->RegisterSpecialOfferShown(_offer->OfferID());
    }
  }
  // Dropped before the window closes, so an expiry raised during the closing cannot call Close
  // again.
  StopListeningToTimer();
  CloseWindow(bought);
}

void SpecialOfferWindowController::OnWindowClosing() {
  ZindleWindowController<SpecialOfferWindowContext>::OnWindowClosing();
  // The connection was made in preparation, not in OnShow, so it is released here and not in
  // OnHide.
  if (zindle::SpecialOfferDisplay* display = _listenedDisplay.Get()) display->ResultSignal().DisconnectAll(this);
  _listenedDisplay = nullptr;
  // A close that bypasses Close finds _offerBought still false from preparation and counts as not
  // bought. For a completed purchase the display raises the event itself. Without an offer there
  // is nothing to report.
  if (!_offerBought && _offer) {
    if (EventAggregator* bus = ZindleGame::EventAggregator()) {
      EventSpecialOfferResult evt(_offer->OfferIndex(), false,
                                  std::dynamic_pointer_cast<AZindleRewardInstance>(_offer->RewardInstance()), _source);
      bus->Trigger(evt);
    }
  }
}

}  // namespace zindle
