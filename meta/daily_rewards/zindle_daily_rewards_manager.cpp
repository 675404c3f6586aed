/*
 * Runs the daily reward claim on top of the shared base and ties that base to the saved record,
 * the remote reset hours and the game's loading. Awake asks for the remote hours, while OnEnable
 * and Start only queue the base's hooks until the game has loaded. ClaimReward credits the reward,
 * moves the saved counters, lets the base react and tells the bus last, an order its steps depend
 * on. Callbacks that may run later hold a reference to the manager and check it before use.
 */
#include "meta/daily_rewards/zindle_daily_rewards_manager.h"

#include <limits>
#include <optional>

#include "core/event_bus/event_aggregator.h"
#include "economy/timers/timer_controller.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/remote/remote_config_value.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/save_data.h"
#include "meta/daily_rewards/daily_rewards_config.h"
#include "meta/daily_rewards/event_daily_reward_claimed.h"
#include "meta/rewards/currency_rewards_extension_methods.h"
#include "platform/engine/log.h"

namespace zindle {

// The result points into the app record, which keeps ownership; it is null while there is no app
// record.
DailyRewardsSO* ZindleDailyRewardsManager::Data() const {
  AppDataSO* app = SaveData::AppData();
  return app != nullptr ? &app->DailyRewardsSO() : nullptr;
}

ISaveObjectDirty* ZindleDailyRewardsManager::RootSaveObject() const { return SaveData::AppData(); }

bool ZindleDailyRewardsManager::TakeRemoteConfig(const std::string& text) {
  std::string why;
  const std::optional<DailyRewardsConfig> config = DailyRewardsConfig::Parse(text, &why);
  if (!config) {
    engine::Log::Warning(std::string("[ZindleDailyRewardsManager] remote \"") + kRemoteKey +
                         "\" refused, the reset hours in use kept: " + why);
    return false;
  }
  ResetHours = config->ResetHours;
  return true;
}

void ZindleDailyRewardsManager::Awake() {
  // The answer may arrive after this object has gone, so the callback holds a checked reference
  // instead of `this`.
  engine::Ref<ZindleDailyRewardsManager> self(this);
  RemoteConfigFetcher::GetValue(kRemoteKey, [self](const RemoteConfigValue& value) {
    ZindleDailyRewardsManager* manager = self.Get();
    // Without a remote value the hours in use stay as they are.
    if (manager != nullptr && value.HasValue()) manager->TakeRemoteConfig(value.StringValue());
  });
  ADailyRewardsManager::Awake();
}

void ZindleDailyRewardsManager::OnEnable() {
  engine::Ref<ZindleDailyRewardsManager> self(this);
  ZindleGame::DoWhenLoaded(
      CallbacksOnReady::Callback(this, 1,
                                 [self] {
                                   ZindleDailyRewardsManager* manager = self.Get();
                                   // The component may have been disabled while the game was
                                   // loading; its enable hook must not run then.
                                   if (manager != nullptr && manager->IsActiveAndEnabled()) {
                                     manager->OnEnableHook();
                                   }
                                 }),
      CallOrderPriority::Standard);
}

void ZindleDailyRewardsManager::Start() {
  engine::Ref<ZindleDailyRewardsManager> self(this);
  ZindleGame::DoWhenLoaded(CallbacksOnReady::Callback(this, 2,
                                                      [self] {
                                                        if (ZindleDailyRewardsManager* manager = self.Get()) {
                                                          manager->OnStartHook();
                                                        }
                                                      }),
                           CallOrderPriority::Late);
}

bool ZindleDailyRewardsManager::ClaimReward(std::vector<RewardFeedback>& callbacks, float multiplier) {
  callbacks.clear();
  // The index comes from saved data, so it is validated before it picks a reward.
  ValidateRewardIndex();
  if (!Claimable()) return false;
  const RewardList& week = CurrentWeekRewards();
  const int index = RewardIndex();
  // The negative test has to come before the cast, which would turn -1 into a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= week.size()) return false;
  // Held here: the new week made below lets go of it.
  const std::shared_ptr<AZindleRewardInstance> reward =
      std::dynamic_pointer_cast<AZindleRewardInstance>(week[static_cast<std::size_t>(index)]);
  if (!reward) {
    engine::Log::Error("[ZindleDailyRewardsManager] ClaimReward() - today's reward is not one of the game's");
    return false;
  }
  // Multiplied in place before the credit, so the payout, the feedback and the event carry the
  // same amounts. A multiplier of 1 or less changes nothing.
  if (multiplier > 1.0f) CurrencyRewardsExtensionMethods::MultiplyCurrencies(reward.get(), multiplier, true);
  // Read before the count moves, because the event reports the claims made before this one: the
  // first claim ever sends 0.
  const int lifetimeIndex = LifetimeRewardIndex();
  if (RewardFeedback feedback = reward->ApplySilent()) callbacks.push_back(std::move(feedback));

  SetRewardIndex(index + 1);
  // A count that a tampered save put at the top stays there rather than wrapping.
  SetLifetimeRewardIndex(lifetimeIndex < std::numeric_limits<int>::max() ? lifetimeIndex + 1 : lifetimeIndex);
  // The index may now be one past the end: in a week of seven, claiming index 6 leaves 7, and this
  // call starts the new week before the record is saved.
  ValidateRewardIndex();
  Save();
  // Has to run before the timer's state is read below, as the claim restarts the timer.
  OnRewardClaimed(multiplier);
  // The restarted timer makes the reward unclaimable through its Running state; without a timer
  // service nothing would, and a second claim would pay again.
  BaseTimerController* timer = DailyTimer();
  if (timer == nullptr || timer->State() != TimerState::Expired) SetClaimable(false);

  // Raised last, so listeners find the counters and the claimable state already updated. The local
  // shared pointer keeps the reward alive during the trigger.
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Trigger(EventDailyRewardClaimed(index, lifetimeIndex, reward.get()));
  }
  return true;
}

}  // namespace zindle
