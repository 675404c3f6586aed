#pragma once
// Several rewards together ("multi": "content"). The instance holds the children that could make
// theirs, in order (no fallback per child); none at all fails.

#include <memory>
#include <vector>

#include "meta/rewards/a_zindle_reward_definition.h"

namespace zindle {

class ZindleMultiRewardDefinition final : public AZindleRewardDefinition {
 public:
  std::vector<std::shared_ptr<AZindleRewardDefinition>> Rewards;

  bool TryCreateReward(std::shared_ptr<AZindleRewardInstance>& reward) const override;

  template <class V>
  void Describe(V& v) {
    v("content", Rewards);
  }
};

}  // namespace zindle
