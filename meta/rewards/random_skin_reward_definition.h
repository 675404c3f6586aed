#pragma once
// One skin drawn at random ("skin": "q" quality filter, default Any; "t" unlock type, default
// Gift; "dup" whether owned skins may be drawn, default false). A skin qualifies when its unlock
// type is the one asked for and its quality is inside the filter (a skin of undefined quality
// always is); none qualifying fails.

#include "gameplay/skins/skin_definition.h"
#include "meta/rewards/a_zindle_reward_definition.h"

namespace zindle {

class RandomSkinRewardDefinition final : public AZindleRewardDefinition {
 public:
  SkinQualityFlags Quality = SkinQualityFlags::Any;
  SkinUnlockType UnlockType = SkinUnlockType::Gift;
  bool AllowDuplicates = false;

  bool TryCreateReward(std::shared_ptr<AZindleRewardInstance>& reward) const override;
  bool Qualifies(const SkinDefinition& skin) const;

  template <class V>
  void Describe(V& v) {
    v("q", Quality);
    v("t", UnlockType);
    v("dup", AllowDuplicates);
  }
};

}  // namespace zindle
