#pragma once
// The game's view of an offer's rewards: the first currency reward it holds (searched depth first
// through bundles) on a currency reward display, and the ad-removal objects while buying it would
// still remove adverts.

#include <vector>

#include "interface/offers/a_offer_rewards_display.h"
#include "meta/reward_displays/zindle_currency_reward_display.h"
#include "meta/rewards/currency_reward_instance.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace zindle {

class SpecialOfferRewardsDisplay : public ASpecialOfferRewardsDisplay {
 public:
  engine::Ref<ZindleCurrencyRewardDisplay> CurrencyRewardDisplay;
  std::vector<engine::Ref<engine::GameObject>> AdAwayReward;

  void SetRewardPack(ISpecialOfferRewardPack* pack) override;

  // The reward itself when it is a currency reward, else the first one found depth first in a
  // bundle; null when none.
  static CurrencyRewardInstance* FindFirstCurrencyReward(IRewardInstance* reward);
};

}  // namespace zindle
