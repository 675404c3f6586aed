#pragma once
// What the offer window opens with: the offer it shows and where the showing came from.

#include <memory>

#include "gameplay/save/offers_so.h"
#include "meta/offers/offer_source.h"

namespace zindle {

class SpecialOfferWindowContext {
 public:
  SpecialOfferWindowContext(std::shared_ptr<ISpecialOfferRewardPack> rewardPack, SpecialOfferSource source)
      : RewardPack(std::move(rewardPack)), Source(std::move(source)) {}

  const std::shared_ptr<ISpecialOfferRewardPack> RewardPack;
  const SpecialOfferSource Source;
};

}  // namespace zindle
