#pragma once
// Draws a multi reward: one nested RewardDisplay per child, in order, each in the default state.
// The nested displays come from one pool shared by every multi display, named after the universal
// display template (three made at once); when a reward has fewer children the last ones go back
// first. The frame state goes to every nested display.

#include <vector>

#include "meta/reward_displays/a_zindle_reward_display.h"
#include "meta/rewards/multi_reward_instance.h"
#include "platform/engine/object.h"

namespace zindle {

class RewardDisplay;

class ZindleMultiRewardDisplay : public AZindleRewardDisplay<MultiRewardInstance> {
 public:
  static constexpr int kPoolCapacity = 3;

  void SetFrameState(RewardFrameState state) override;
  const std::vector<engine::Ref<RewardDisplay>>& Displays() const { return _displays; }

 protected:
  void Apply(MultiRewardInstance* reward) override;

 private:
  void SetDisplayCount(std::size_t count);

  std::vector<engine::Ref<RewardDisplay>> _displays;
};

}  // namespace zindle
