#pragma once
// What the window "ClaimReward" shows: a reward its opener has already granted silently, and the
// feedback to play from the claim button (empty when nothing was granted this time). Every part
// that grants a reward and shows it (purchases, offers, the update reward) opens the window with it.

#include <memory>

#include "meta/rewards/a_zindle_reward_instance.h"

namespace zindle {

struct ClaimRewardContext {
  std::shared_ptr<AZindleRewardInstance> Reward;
  // May be empty.
  RewardFeedback ClaimCallback;
};

}  // namespace zindle
