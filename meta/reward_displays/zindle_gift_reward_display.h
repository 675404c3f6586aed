#pragma once
// Draws a gift reward: the template's own art shows the gift.

#include "meta/reward_displays/a_zindle_reward_display.h"
#include "meta/rewards/gift_reward_instance.h"

namespace zindle {

class ZindleGiftRewardDisplay : public AZindleRewardDisplay<GiftRewardInstance> {
 protected:
  void Apply(GiftRewardInstance*) override {}
};

}  // namespace zindle
