#pragma once
// The part of the offer view that shows what an offer gives.

#include "gameplay/save/offers_so.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class ASpecialOfferRewardsDisplay : public AViewBehaviour {
 public:
  virtual void SetRewardPack(ISpecialOfferRewardPack* pack) = 0;
};

}  // namespace zindle
