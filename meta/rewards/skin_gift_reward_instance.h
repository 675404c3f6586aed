#pragma once
// A gift of one given skin ("r_gift_skin": "s", the wrapped skin reward). Applying it opens the
// specific gift window, which tests the skin and grants it or its reimbursement.

#include <memory>

#include "meta/rewards/a_zindle_reward_instance.h"
#include "meta/rewards/skin_reward_instance.h"

namespace zindle {

class SpecificSkinGiftRewardInstance final : public AZindleRewardInstance {
 public:
  static constexpr std::string_view kTypeName = "SpecificSkinGiftRewardInstance";

  std::shared_ptr<SkinRewardInstance> SkinReward;

  SpecificSkinGiftRewardInstance() = default;
  explicit SpecificSkinGiftRewardInstance(std::shared_ptr<SkinRewardInstance> skinReward)
      : SkinReward(std::move(skinReward)) {}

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
    v("s", SkinReward);
  }
};

}  // namespace zindle
