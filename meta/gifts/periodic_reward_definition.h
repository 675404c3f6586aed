#pragma once
// A reward offered for a rewarded video, again once its cooldown has passed.

#include "meta/gifts/cooldown_timer_definition.h"
#include "meta/rewards/reward_preset.h"
#include "platform/engine/object.h"

namespace zindle {

class PeriodicRewardDefinition : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  engine::Ref<CooldownTimerDefinition> Cooldown;
  engine::Ref<zindle::RewardPreset> RewardPreset;
};

}  // namespace zindle
