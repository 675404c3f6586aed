#pragma once
// A sum of one currency ("r_curr": "id", "amt"). Credited silently, saved at the end of the frame;
// the feedback plays "Reward_Claim" and flies the change from the given position, or without one
// moves the display value at once.

#include <string>

#include "economy/currency/currency_amount.h"
#include "meta/rewards/a_zindle_reward_instance.h"

namespace zindle {

class CurrencyRewardInstance final : public AZindleRewardInstance {
 public:
  static constexpr std::string_view kTypeName = "CurrencyRewardInstance";

  std::string CurrencyID;
  double Amount = 0.0;

  CurrencyRewardInstance() = default;
  CurrencyRewardInstance(std::string currencyID, double amount) : CurrencyID(std::move(currencyID)), Amount(amount) {}

  // The currency resolved by id (none for an id no definition has).
  CurrencyAmountDouble RewardCurrencyAmount() const { return CurrencyAmountDouble(CurrencyID, Amount); }

  void GetContainedCurrencies(std::vector<const CurrencyDefinitionDouble*>& currencies) const override;
  using AZindleRewardInstance::GetContainedCurrencies;
  double GetContainedCoins() const override;
  void AddToDictionary(RewardAnalytics& entries) const override;
  std::string_view TypeName() const override { return kTypeName; }

  void ApplyInternal(std::optional<glm::vec3> position) override;
  RewardFeedback ApplySilentInternal() override;

  template <class V>
  void Describe(V& v) {
    AZindleRewardInstance::Describe(v);
    v("id", CurrencyID);
    v("amt", Amount);
  }
};

}  // namespace zindle
