#pragma once
// The daily rewards service as the rest of the game sees it: one reward per reset period from a
// fixed week, claimable while the daily timer has expired, and the player's reminder switch.
//
// The reminder notification reads the switch from the saved record (AppDataSO's DailyRewardsSO)
// and the time left from the daily timer (DailyTimer()->TimerID()); analytics listens to
// SignalNotificationEnabledChanged and to EventDailyRewardClaimed.

#include <vector>

#include "meta/rewards/a_zindle_reward_instance.h"
#include "platform/signals/signal.h"

namespace zindle {

class BaseTimerController;

class IDailyRewardsManager {
 public:
  using ClaimStateSignal = engine::Signal<bool>;
  using NotificationEnabledSignal = engine::Signal<bool>;

  virtual ~IDailyRewardsManager() = default;

  // The controller following the daily timer; null until the manager is set up.
  virtual BaseTimerController* DailyTimer() const = 0;
  // Dispatched with the new value whenever Claimable changes.
  virtual ClaimStateSignal& OnClaimStateChangeSignal() = 0;
  // Claims today's reward, multiplied when multiplier > 1. The list is emptied first in every
  // case and then holds the reward's feedback, for the caller to play from a screen position.
  // False, with nothing changed, when no reward is claimable.
  virtual bool ClaimReward(std::vector<RewardFeedback>& callbacks, float multiplier) = 0;
  virtual bool Claimable() const = 0;
  virtual bool IsNotificationEnabled() const = 0;
  // Saves and dispatches SignalNotificationEnabledChanged with the value.
  virtual void SetIsNotificationEnabled(bool enabled) = 0;
  virtual bool HasUserDecidedAboutNotification() const = 0;
  virtual void SetHasUserDecidedAboutNotification(bool decided) = 0;
  // Opens the daily rewards window when a reward is claimable and the window is not open yet; false
  // when it did not open.
  virtual bool TryOpenDailyRewardWindowIfReady() = 0;
  virtual NotificationEnabledSignal& SignalNotificationEnabledChanged() = 0;
};

}  // namespace zindle
