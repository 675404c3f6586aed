#pragma once
// Scales the currency sums of a reward in place (a quest's reward modifier, a doubled daily
// reward). A currency reward is scaled; of a multi reward its direct currency children always,
// and the currencies of nested multi rewards only with `includeNestedCurrencies`. Other kinds are
// left alone. The float multiplier is widened to double.

#include "meta/rewards/a_zindle_reward_instance.h"

namespace zindle {

class CurrencyRewardsExtensionMethods {
 public:
  CurrencyRewardsExtensionMethods() = delete;
  static void MultiplyCurrencies(IRewardInstance* reward, float multiplier, bool includeNestedCurrencies);
};

}  // namespace zindle
