#pragma once
// The display of one kind of reward, on a display template: GetRewardType() names the kind it
// draws (the name of its pool), SetReward fills it. AZindleRewardDisplay<T> draws rewards of kind
// T; handed another kind it throws InvalidCastError.

#include <string>
#include <string_view>

#include "core/variables/a_variable.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "meta/reward_displays/reward_frame_controller.h"
#include "view/tree/parent_view_behaviour.h"

namespace zindle {

template <class TReward = void>
class AZindleRewardDisplay;

template <>
class AZindleRewardDisplay<void> : public ParentViewBehaviour {
 public:
  virtual std::string_view GetRewardType() const = 0;
  virtual void SetReward(IRewardInstance* reward) = 0;
  // Through the frame controller on the display's own object, when there is one.
  virtual void SetFrameState(RewardFrameState state);
};

template <class TReward>
class AZindleRewardDisplay : public AZindleRewardDisplay<void> {
 public:
  std::string_view GetRewardType() const override { return TReward::kTypeName; }
  void SetReward(IRewardInstance* reward) override {
    auto* typed = dynamic_cast<TReward*>(reward);
    if (typed == nullptr && reward != nullptr) {
      throw InvalidCastError("[AZindleRewardDisplay] SetReward() - a " + std::string(zindle::GetRewardType(reward)) +
                             " handed to the display of " + std::string(TReward::kTypeName));
    }
    Apply(typed);
  }

 protected:
  // Null for no reward.
  virtual void Apply(TReward* reward) = 0;
};

}  // namespace zindle
