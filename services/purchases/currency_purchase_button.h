#pragma once
// A buy button that also shows the currency sum its product grants: on every refresh, when the
// rewards manager's preset for the product is a currency reward, that sum becomes Reward (and is
// shown in displayAmount when set). Otherwise Reward stays as it was.

#include <memory>

#include "economy/currency/currency_amount.h"
#include "economy/currency_display/currency_display.h"
#include "gameplay/purchasing/purchase_button.h"
#include "platform/engine/object.h"

namespace zindle {

class ZindleCurrencyRewardDefinition;

class CurrencyPurchaseButton : public PurchaseButton {
 public:
  engine::Ref<CurrencyDisplay> displayAmount;

  const CurrencyAmountDouble& Reward() const { return _reward; }
  void SetReward(const CurrencyAmountDouble& reward);
  // The currency reward found for the product on the last refresh; null before one was found.
  const ZindleCurrencyRewardDefinition* RewardDefinition() const { return _rewardDefinition.get(); }

  void OnStateChange() override;

 private:
  CurrencyAmountDouble _reward;
  std::shared_ptr<ZindleCurrencyRewardDefinition> _rewardDefinition;
};

}  // namespace zindle
