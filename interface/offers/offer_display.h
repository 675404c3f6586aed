#pragma once
// The offer view: the offer's rewards, the discount ("-75%"), the discounted and the original
// price, the buy button and the offer's remaining time. Setting an offer fills the view and
// registers a showing.
//
// Buying: a click on the buy button has the purchase service start the purchase of the offer's
// product (the purchase button on it asks too; the service runs one at a time). Only a purchase
// the service started marks the purchase in progress and pauses the offer timer; a refused start
// (store not initialised, another purchase running) leaves the timer running, so the offer still
// expires. The purchase button's result ends it: a failed or cancelled purchase resumes the timer;
// a completed one records the purchase, raises ResultSignal(true) and the offer result event. The
// reward itself is granted by the purchase's resolver (SpecialOfferPurchaseReward).

#include <memory>

#include "economy/timers/timer_view.h"
#include "gameplay/save/offers_so.h"
#include "interface/offers/a_offer_rewards_display.h"
#include "gameplay/purchasing/purchase_button.h"
#include "meta/offers/offer_source.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/signals/signal.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class SpecialOfferDisplay : public AViewBehaviour {
 public:
  engine::Ref<ASpecialOfferRewardsDisplay> RewardsDisplay;
  engine::Ref<zindle::TimerView> TimerView;
  engine::Ref<engine::Button> PurchaseButton;
  engine::Ref<zindle::PurchaseButton> PurchaseIAPButton;
  engine::Ref<engine::Text> OriginalPriceDisplay;
  engine::Ref<engine::Text> DiscountedPriceDisplay;
  engine::Ref<engine::Text> DiscountPercentageDisplay;
  SpecialOfferSource Source;

  SpecialOfferDisplay();

  bool IsPurchaseInProgress() const { return _isPurchaseInProgress; }
  // True: bought.
  engine::Signal<bool>& ResultSignal() { return *_resultSignal; }
  const std::shared_ptr<ISpecialOfferRewardPack>& Offer() const { return _offer; }

  virtual void SetOffer(std::shared_ptr<ISpecialOfferRewardPack> offer);
  void OnPurchaseResult(const Product& product, bool success, PurchaseFailureReason reason);

  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

 private:
  void ListenToPurchaseButton();
  void StopListeningToPurchaseButton();
  void Fill();
  void OnBuyClicked();

  bool _isPurchaseInProgress = false;
  std::shared_ptr<ISpecialOfferRewardPack> _offer;
  std::unique_ptr<engine::Signal<bool>> _resultSignal;
  engine::Ref<engine::Button> _subscribedButton;
  engine::Ref<zindle::PurchaseButton> _listenedPurchaseButton;
};

}  // namespace zindle
