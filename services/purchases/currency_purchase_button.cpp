/*
 * Shows the currency amount a purchase button's product grants, looked up again from the product's
 * reward on each state change.
 */
#include "services/purchases/currency_purchase_button.h"

#include "gameplay/root/global_managers.h"
#include "meta/rewards/rewards_manager.h"
#include "meta/rewards/zindle_currency_reward_definition.h"

namespace zindle {

void CurrencyPurchaseButton::SetReward(const CurrencyAmountDouble& reward) {
  _reward = reward;
  // The amount is kept in _reward even when there is no display.
  if (CurrencyDisplay* display = displayAmount.Get()) display->SetAmount(reward);
}

void CurrencyPurchaseButton::OnStateChange() {
  PurchaseButton::OnStateChange();
  RewardsManager* rewards = GlobalManagers::RewardsManager();
  RewardPreset* preset = nullptr;
  if (rewards == nullptr || !rewards->TryGetPurchaseReward(GetProductID(), preset) || preset == nullptr) return;
  auto currency = std::dynamic_pointer_cast<ZindleCurrencyRewardDefinition>(preset->Content());
  // A reward that is not a currency leaves the previous definition and amount in place.
  if (currency == nullptr) return;
  _rewardDefinition = currency;
  SetReward(currency->RewardCurrencyAmount());
}

}  // namespace zindle
