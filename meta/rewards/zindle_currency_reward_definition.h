/*
 * Holds a currency id and an amount, which Describe() maps to their stored keys and
 * RewardCurrencyAmount() joins into the sum to pay.
 */
#pragma once
// A sum of one currency ("curr": "id", "amt").

#include <string>

#include "economy/currency/currency_amount.h"
#include "meta/rewards/a_zindle_reward_definition.h"

namespace zindle {

class ZindleCurrencyRewardDefinition final : public AZindleRewardDefinition {
 public:
  std::string CurrencyID;
  double Amount = 0.0;

  ZindleCurrencyRewardDefinition() = default;
  ZindleCurrencyRewardDefinition(std::string currencyID, double amount)
      : CurrencyID(std::move(currencyID)), Amount(amount) {}

  // Built afresh on each call, so it follows later changes to either field.
  CurrencyAmountDouble RewardCurrencyAmount() const { return CurrencyAmountDouble(CurrencyID, Amount); }

  bool TryCreateReward(std::shared_ptr<AZindleRewardInstance>& reward) const override;

  template <class V>
  void Describe(V& v) {
    v("id", CurrencyID);
    v("amt", Amount);
  }
};

}  // namespace zindle
