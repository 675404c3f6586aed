#pragma once
// The game's daily rewards service: its state is the app record's "DRew" (saved at the end of the
// frame), the remote value "daily_rewards" may replace the reset hours, and it starts only once
// the game has loaded: the enable at Standard and the start at Late of the game's do-when-loaded
// queue, so the first-run timer is set before the start opens the window.
//
// A claim credits today's reward at once (multiplied in place when asked, and kept so in the
// saved week), moves to the next day (a new week after the last), restarts the daily timer and
// raises EventDailyRewardClaimed.

#include <string>
#include <vector>

#include "meta/daily_rewards/a_daily_rewards_manager.h"

namespace zindle {

class ZindleDailyRewardsManager : public ADailyRewardsManager {
 public:
  static constexpr const char* kRemoteKey = "daily_rewards";

  bool ClaimReward(std::vector<RewardFeedback>& callbacks, float multiplier) override;

  // Takes the remote value's text: its reset hours replace the ones in use. False, logged, and
  // nothing changed when it is refused.
  bool TakeRemoteConfig(const std::string& text);

 protected:
  DailyRewardsSO* Data() const override;
  ISaveObjectDirty* RootSaveObject() const override;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
};

}  // namespace zindle
