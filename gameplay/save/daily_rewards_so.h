#pragma once
// The daily rewards' saved state, kept in the app data under "DRew". The daily rewards manager
// changes it and saves through the app data.

#include <memory>
#include <optional>
#include <vector>

#include "gameplay/save/reward_instance.h"
#include "gameplay/save/save_members.h"

namespace zindle {

class DailyRewardsSO {
 public:
  // Position in the week of the next reward to claim, from 0.
  int RewardIndex = 0;
  // Rewards ever claimed.
  int LifetimeRewardIndex = 0;
  // The timer service's local ticks at the last claim, at float precision; written, never read.
  float RewardOpenedTicks = 0.0f;
  bool IsNotificationEnabled = false;
  // The player has answered the reminder question or used the switch.
  bool HasUserDecidedAboutNotification = false;
  // The current week's rewards in order, each with its "$type"; none until the first week is made.
  std::optional<std::vector<std::shared_ptr<IRewardInstance>>> WeeklyGeneratedRewards;

  template <class V>
  void Describe(V& v) {
    SaveMembers::Member(v, "DailyRewardsSO", "rI", RewardIndex);
    SaveMembers::Member(v, "DailyRewardsSO", "lrI", LifetimeRewardIndex);
    SaveMembers::Member(v, "DailyRewardsSO", "roT", RewardOpenedTicks);
    SaveMembers::Member(v, "DailyRewardsSO", "notif", IsNotificationEnabled);
    SaveMembers::Member(v, "DailyRewardsSO", "asked", HasUserDecidedAboutNotification);
    SaveMembers::Member(v, "DailyRewardsSO", "rews", WeeklyGeneratedRewards);
  }
};

}  // namespace zindle
