#pragma once
// A gift box ("r_gift"): applying it opens the gift window, pre-opened, which grants the content.

#include "meta/rewards/a_zindle_reward_instance.h"

namespace zindle {

class GiftRewardInstance final : public AZindleRewardInstance {
 public:
  static constexpr std::string_view kTypeName = "GiftRewardInstance";

  void GetContainedCurrencies(std::vector<const CurrencyDefinitionDouble*>&) const override {}
  using AZindleRewardInstance::GetContainedCurrencies;
  double GetContainedCoins() const override { return 0.0; }
  void AddToDictionary(RewardAnalytics& entries) const override;
  std::string_view TypeName() const override { return kTypeName; }

  void ApplyInternal(std::optional<glm::vec3> position) override;
  RewardFeedback ApplySilentInternal() override;

  template <class V>
  void Describe(V& v) {
    AZindleRewardInstance::Describe(v);
  }
};

}  // namespace zindle
