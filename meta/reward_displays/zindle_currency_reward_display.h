#pragma once
// Draws a currency reward: its amount on a currency display.

#include "meta/reward_displays/a_zindle_reward_display.h"
#include "meta/rewards/currency_reward_instance.h"
#include "platform/engine/object.h"

namespace zindle {

class CurrencyDisplay;

class ZindleCurrencyRewardDisplay : public AZindleRewardDisplay<CurrencyRewardInstance> {
 public:
  engine::Ref<zindle::CurrencyDisplay> CurrencyDisplay;

 protected:
  void Apply(CurrencyRewardInstance* reward) override;
};

}  // namespace zindle
