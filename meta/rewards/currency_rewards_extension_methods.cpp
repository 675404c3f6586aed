/*
 * Scales amounts inside the instances themselves, so each holder of the same shared reward sees
 * the new sum. The outermost reward is handled here, and the children of a bundle go to a
 * recursive helper.
 */
#include "meta/rewards/currency_rewards_extension_methods.h"

#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/multi_reward_instance.h"

namespace zindle {

namespace {

// Doubling a bundle of 10 coins and a nested bundle of 5 gives 20 and 5, or 20 and 10 with
// includeNested. A null child fails both casts and is passed over.
void MultiplyChild(AZindleRewardInstance* child, double multiplier, bool includeNested) {
  if (auto* currency = dynamic_cast<CurrencyRewardInstance*>(child)) {
    currency->Amount *= multiplier;
  } else if (auto* multi = dynamic_cast<MultiRewardInstance*>(child); multi != nullptr && includeNested) {
    for (const auto& grandChild : multi->Rewards()) MultiplyChild(grandChild.get(), multiplier, true);
  }
}

}  // namespace

void CurrencyRewardsExtensionMethods::MultiplyCurrencies(IRewardInstance* reward, float multiplier,
                                                         bool includeNestedCurrencies) {
  if (reward == nullptr) return;
  const double widened = static_cast<double>(multiplier);
  if (auto* multi = dynamic_cast<MultiRewardInstance*>(reward)) {
    for (const auto& child : multi->Rewards()) MultiplyChild(child.get(), widened, includeNestedCurrencies);
  } else if (auto* currency = dynamic_cast<CurrencyRewardInstance*>(reward)) {
    currency->Amount *= widened;
  }
}

}  // namespace zindle
