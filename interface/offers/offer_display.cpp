/*
 * Fills the offer view and carries a purchase from click to result. SetOffer stores the pack and
 * fills the widgets, OnBuyClicked starts the purchase and pauses the offer timer, and
 * OnPurchaseResult either resumes the timer or announces the purchase. The click subscription
 * lasts from show to hide, but the result subscription lasts until destruction, so a result that
 * arrives while the view is hidden is still handled.
 */
#include "interface/offers/offer_display.h"

#include "core/game/a_game.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/purchasing/discount_display.h"
#include "meta/offers/a_offers_manager.h"
#include "meta/offers/event_offer_result.h"
#include "platform/engine/log.h"

namespace zindle {

SpecialOfferDisplay::SpecialOfferDisplay() : _resultSignal(std::make_unique<engine::Signal<bool>>()) {}

void SpecialOfferDisplay::SetOffer(std::shared_ptr<ISpecialOfferRewardPack> offer) {
  _offer = std::move(offer);
  _isPurchaseInProgress = false;
  // A null offer leaves the widgets as they were; clicks and purchase results are then ignored
  // because both handlers check _offer.
  if (!_offer) return;
  Fill();
  if (ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>()) {
    offers->RegisterSpecialOfferShown(_offer->OfferID());
  }
}

// Needs a non-null _offer, which SetOffer has checked. The offer's id doubles as the store product
// id.
void SpecialOfferDisplay::Fill() {
  if (ASpecialOfferRewardsDisplay* rewards = RewardsDisplay.Get()) rewards->SetRewardPack(_offer.get());
  if (engine::Text* text = DiscountPercentageDisplay.Get()) text->SetText(DiscountDisplay::PercentText(_offer->PercentDiscount()));
  if (zindle::PurchaseButton* iap = PurchaseIAPButton.Get()) {
    iap->SetProductID(_offer->OfferID());
    iap->SetEnabled(true);
    ListenToPurchaseButton();
  }
  if (engine::Button* button = PurchaseButton.Get()) button->SetInteractable(true);
  IPurchasingManager* purchasing = ZindleGame::Purchasing();
  // Without a purchasing service the product is null and is handed to SetupPrices as null.
  const Product* product = purchasing != nullptr ? purchasing->GetProduct(_offer->OfferID()) : nullptr;
  DiscountDisplay::SetupPrices(product, _offer->PercentDiscount(), OriginalPriceDisplay.Get(), DiscountedPriceDisplay.Get());
}

void SpecialOfferDisplay::ListenToPurchaseButton() {
  zindle::PurchaseButton* iap = PurchaseIAPButton.Get();
  // Filling the view again with the same purchase button keeps the one subscription; a different
  // button replaces it, so a result is not handled twice.
  if (iap == nullptr || _listenedPurchaseButton.Get() == iap) return;
  StopListeningToPurchaseButton();
  iap->OnPurchaseResult.Add({this, &SpecialOfferDisplay::OnPurchaseResult});
  _listenedPurchaseButton = iap;
}

void SpecialOfferDisplay::StopListeningToPurchaseButton() {
  if (zindle::PurchaseButton* iap = _listenedPurchaseButton.Get()) iap->OnPurchaseResult.Remove({this, &SpecialOfferDisplay::OnPurchaseResult});
  _listenedPurchaseButton = nullptr;
}

void SpecialOfferDisplay::OnDestroy() {
  StopListeningToPurchaseButton();
  AViewBehaviour::OnDestroy();
}

void SpecialOfferDisplay::OnShow() {
  AViewBehaviour::OnShow();
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  if (zindle::TimerView* view = TimerView.Get()) view->SetBaseTimerController(offers != nullptr ? offers->SpecialOfferTimer() : nullptr);
  if (engine::Button* button = PurchaseButton.Get(); button != nullptr && _subscribedButton.Get() != button) {
    button->onClick().Add({this, &SpecialOfferDisplay::OnBuyClicked});
    _subscribedButton = button;
  }
}

void SpecialOfferDisplay::OnHide() {
  if (engine::Button* button = _subscribedButton.Get()) button->onClick().Remove({this, &SpecialOfferDisplay::OnBuyClicked});
  _subscribedButton = nullptr;
  AViewBehaviour::OnHide();
}

void SpecialOfferDisplay::OnBuyClicked() {
  // Further clicks are ignored until the result clears the flag.
  if (!_offer || _isPurchaseInProgress) return;
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  IPurchasingManager* purchasing = ZindleGame::Purchasing();
  // The purchase button on the same button may have asked first: its purchase counts.
  const std::string& id = _offer->OfferID();
  // The running purchase is compared first, because the service runs one at a time: asking again
  // for the same product would be refused, and the code below would treat that as no purchase and
  // resume the timer.
  if (purchasing != nullptr && (purchasing->CurrentPurchaseID() == id || purchasing->InitiatePurchase(id))) {
    _isPurchaseInProgress = true;
    if (offers != nullptr) offers->PauseTimer();
    return;
  }
  // No purchase started, so no result will come: the offer runs on.
  engine::Log::Warning("[SpecialOfferDisplay] the store did not start the purchase of \"" + _offer->OfferID() + "\"");
  if (offers != nullptr) offers->ResumeTimer();
}

void SpecialOfferDisplay::OnPurchaseResult(const Product& product, bool success, PurchaseFailureReason) {
  // The purchase button's event may concern another product; such a result must not end this
  // offer's purchase.
  if (!_offer || product.id() != _offer->OfferID()) return;
  // Cleared before the timer resumes, so an expiry that follows is no longer held back by
  // listeners that check IsPurchaseInProgress.
  _isPurchaseInProgress = false;
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  if (!success) {
    if (offers != nullptr) offers->ResumeTimer();
    return;
  }
  // Recorded before the signal, since a handler such as the shop's asks the manager for the active
  // offer again.
  if (offers != nullptr) offers->RegisterSpecialOfferBought(_offer->OfferID());
  // Held here: a result handler may set another offer.
  const std::shared_ptr<ISpecialOfferRewardPack> offer = _offer;
  ResultSignal().Emit(true);
  if (EventAggregator* bus = ZindleGame::EventAggregator()) {
    // The bought event is raised here, the not-bought one by the offer window as it closes. The
    // reward in it is null if the instance is not an AZindleRewardInstance.
    EventSpecialOfferResult evt(offer->OfferIndex(), true,
                                std::dynamic_pointer_cast<AZindleRewardInstance>(offer->RewardInstance()), Source);
    bus->Trigger(evt);
  }
}

}  // namespace zindle
