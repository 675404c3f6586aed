#pragma once
// A gift box ("gift").

#include "meta/rewards/a_zindle_reward_definition.h"

namespace zindle {

class GiftRewardDefinition final : public AZindleRewardDefinition {
 public:
  bool TryCreateReward(std::shared_ptr<AZindleRewardInstance>& reward) const override;
};

}  // namespace zindle
