#pragma once
// The purchase reward of the special offers: the purchase listener names it for every offer's
// product id. A completed purchase grants the offer of the product bought (the offers service's
// GrantOfferForProduct): the active offer when it is that product, else the content of that
// product's own offer, so a purchase made while another offer ran, or delivered after its offer
// ended, still gets what was bought. It answers whether something was granted; nothing granted
// (no offers service, an unknown product, the saves not loaded) leaves the purchase pending with
// the store.

#include "gameplay/purchasing/a_purchase_reward_resolver.h"
#include "gameplay/purchasing/rewarding_method.h"

namespace zindle {

class SpecialOfferPurchaseReward : public APurchaseRewardResolver {
 public:
  using APurchaseRewardResolver::APurchaseRewardResolver;

  RewardingMethod ApplyRewardTime = RewardingMethod::OnPurchased;

  bool OnPurchaseCompleted(const Product& product) override;
};

}  // namespace zindle
