#pragma once
// The game's offer definition ("so_gen"): one purchasable offer of the list. Its id is the store
// product id. The ad removal that comes with a purchase is set in the editor only; a definition
// read from a text always removes adverts.
//
// It makes the active offer (SpecialOfferRewardPack) with a fresh reward from its reward
// definition, and the same content for a purchase of this offer that arrives when it is not the
// active one.

#include <memory>
#include <string>

#include "meta/rewards/a_zindle_reward_definition.h"
#include "meta/offers/i_offer_definition.h"

namespace zindle {

class SpecialOfferDefinition : public ISpecialOfferDefinition, public IRewardDefinition {
 public:
  std::string ID;
  double DelayBought = 48.0;
  double DelayExpired = 12.0;
  double HourDuration = 1.0;
  int PercentDiscount = 75;
  std::shared_ptr<AZindleRewardDefinition> RewardDefinition;
  bool HasAdAway = true;

  const std::string& OfferID() const override { return ID; }
  double HourDelayIfBought() const override { return DelayBought; }
  double HourDelayIfExpired() const override { return DelayExpired; }
  bool IsAvailable() const override { return true; }
  // Carries the position the offers service gives this definition (-1 without a service).
  std::shared_ptr<ISpecialOfferRewardPack> CreateSpecialOfferPack() const override;
  // The reward definition's reward; none without a reward definition.
  std::shared_ptr<AZindleRewardInstance> CreateReward() const override;

  template <class V>
  void Describe(V& v) {
    ISpecialOfferDefinition::Describe(v);
    v("ID", ID);
    v("delayBought", DelayBought);
    v("delayExpired", DelayExpired);
    v("duration", HourDuration);
    v("discount", PercentDiscount);
    v("rewards", RewardDefinition);
  }
};

}  // namespace zindle
