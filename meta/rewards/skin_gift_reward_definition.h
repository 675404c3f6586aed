#pragma once
// A gift of one given skin ("gift_skin": "s", the skin as the reading dictionary names it; without
// a dictionary that knows it the skin reads back empty and the definition fails).

#include "gameplay/skins/skin_definition.h"
#include "meta/rewards/a_zindle_reward_definition.h"
#include "platform/engine/object.h"

namespace zindle {

class SpecificSkinGiftRewardDefinition final : public AZindleRewardDefinition {
 public:
  engine::Ref<SkinDefinition> Skin;

  bool TryCreateReward(std::shared_ptr<AZindleRewardInstance>& reward) const override;

  template <class V>
  void Describe(V& v) {
    v("s", Skin);
  }
};

}  // namespace zindle
