#pragma once
// One skin ("r_skin": "skinId", the skin asset's name). Applying it unlocks the skin; the feedback
// plays "Unlock_Character". A skin id no skins manager knows gives no skin: nothing is granted, it
// is no duplicate and it describes nothing to analytics.

#include <string>
#include <type_traits>

#include "gameplay/skins/skin_definition.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "platform/serialization/serializer.h"

namespace zindle {

class SkinRewardInstance final : public AZindleRewardInstance {
 public:
  static constexpr std::string_view kTypeName = "SkinRewardInstance";

  std::string SkinID;

  SkinRewardInstance() = default;
  explicit SkinRewardInstance(SkinDefinition* skin);
  explicit SkinRewardInstance(std::string skinId) : SkinID(std::move(skinId)) {}

  // Resolved through the skins on first use and kept.
  SkinDefinition* Skin() const;

  void GetContainedCurrencies(std::vector<const CurrencyDefinitionDouble*>&) const override {}
  using AZindleRewardInstance::GetContainedCurrencies;
  double GetContainedCoins() const override { return 0.0; }
  bool IsDuplicate() const override;
  void AddToDictionary(RewardAnalytics& entries) const override;
  std::string_view TypeName() const override { return kTypeName; }

  void ApplyInternal(std::optional<glm::vec3> position) override;
  RewardFeedback ApplySilentInternal() override;

  template <class V>
  void Describe(V& v) {
    AZindleRewardInstance::Describe(v);
    v("skinId", SkinID);
    // A new id is resolved again.
    if constexpr (std::is_same_v<V, engine::json::JsonReader>) _resolved = false;
  }

 private:
  mutable bool _resolved = false;
  mutable engine::Ref<SkinDefinition> _skin;
};

}  // namespace zindle
