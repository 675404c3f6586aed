#pragma once
// The daily rewards service: one reward per reset period from a fixed week. The daily timer decides
// when the next reward can be claimed; after each claim it restarts by the reset mode (a fixed
// duration, or the nearest of a list of clock hours in local or universal time). A missed period
// costs nothing: the reward stays claimable until taken, and only one is claimable however long the
// player was away. After the last reward of the week a new week is made from the same definitions
// (random rewards are drawn again).
//
// Lifecycle: enabling listens to the daily timer's state; on the very first run (no timer of that
// id) it starts the first-run timer. Starting checks the week and, when asked to, opens the window.
// The application coming back opens it too when asked to. After the window's first close the player
// is asked once whether reminders are wanted ("Confirmation"); a close without a yes or no asks
// again after the next daily window.
//
// The saved state (DailyRewardsSO) and the claim itself belong to the subclass.

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "core/game/a_service_manager.h"
#include "core/util/date_time.h"
#include "meta/daily_rewards/i_daily_rewards_manager.h"
#include "meta/rewards/a_zindle_reward_definition.h"
#include "platform/engine/object.h"

namespace zindle {

class BaseTimerController;
class ConfirmationWindowSetup;
class DailyRewardsSO;
class ISaveObjectDirty;
class WindowDefinition;
enum class TimerState : int;

enum class ResetModes : int { Timeout = 0, SpecificLocalTime = 1, SpecificGlobalTime = 2 };

class ADailyRewardsManager : public AServiceManager<IDailyRewardsManager>, public IDailyRewardsManager {
 public:
  using RewardDefinitionList = std::vector<std::shared_ptr<const IRewardDefinition>>;
  using RewardList = std::vector<std::shared_ptr<IRewardInstance>>;

  static constexpr const char* kConfirmationWindow = "Confirmation";
  static constexpr double kSecondsPerDay = 86'400.0;

  // ---- editor data ----
  engine::Ref<BaseTimerController> DailyTimerController;
  ResetModes ResetMode = ResetModes::Timeout;
  // The first reward waits this long on the first run; 0 or less makes it claimable at once.
  float InitialTimerDuration = 900.0f;
  float TimerDuration = 79'200.0f;
  std::vector<int> ResetHours{0};
  RewardDefinitionList DailyRewards;
  engine::Ref<WindowDefinition> DailyRewardsWindowDefinition;
  bool AutoOpenWindowOnUnpause = false;
  bool AutoOpenWindowOnInitialized = false;
  engine::Ref<ConfirmationWindowSetup> DailyNotificationConfirmationSetup;

  ADailyRewardsManager();
  ~ADailyRewardsManager() override;

  // ---- IDailyRewardsManager ----
  BaseTimerController* DailyTimer() const override;
  ClaimStateSignal& OnClaimStateChangeSignal() override { return *_onClaimStateChangeSignal; }
  bool Claimable() const override { return _claimable; }
  // False before the save data are loaded.
  bool IsNotificationEnabled() const override;
  void SetIsNotificationEnabled(bool enabled) override;
  bool HasUserDecidedAboutNotification() const override;
  void SetHasUserDecidedAboutNotification(bool decided) override;
  bool TryOpenDailyRewardWindowIfReady() override;
  NotificationEnabledSignal& SignalNotificationEnabledChanged() override {
    return *_signalNotificationEnabledChanged;
  }

  // ---- the week ----
  // The saved week; made first when absent, when its length differs from the definitions, or when
  // it holds a reward that is not one of the game's. Empty without definitions or saved state.
  const RewardList& CurrentWeekRewards();
  // Today's reward; null without definitions.
  std::shared_ptr<AZindleRewardInstance> CurrentReward();
  // The saved fields; 0 before the save data are loaded.
  int RewardIndex() const;
  void SetRewardIndex(int index);
  int LifetimeRewardIndex() const;
  void SetLifetimeRewardIndex(int index);
  float RewardOpenedTicks() const;
  void SetRewardOpenedTicks(float ticks);
  // False without definitions (or saved state); else starts a new week when the index is past the
  // week (or below 0, as a tampered save may hold), and true.
  bool ValidateRewardIndex();
  void PerformNewWeekReset();
  void GenerateRewards();

  // ---- the daily timer ----
  void RestartTimer();
  void RestartTimer(double seconds);
  // Seconds until the nearest of the reset hours. A reset hour that is now counts as a whole day
  // away: it is the one just reached, and a zero timer would give two rewards in one period.
  double GetExpirationDurationForSpecificTime(const DateTime& dateTime) const;
  // The reset hours in use: set ones that are usable, else the built-in [0] (logged).
  std::vector<int> UsableResetHours() const;

 protected:
  virtual DailyRewardsSO* Data() const = 0;
  virtual ISaveObjectDirty* RootSaveObject() const = 0;
  // Marks the root record dirty for the end of the frame.
  virtual void Save();
  virtual void OnStartHook();
  virtual void OnEnableHook();
  virtual void OnDisableHook();
  virtual void OnRewardClaimed(float multiplier);
  void SetClaimable(bool claimable);

  void Awake() override;
  void Start() override { OnStartHook(); }
  void OnEnable() override { OnEnableHook(); }
  void OnDisable() override { OnDisableHook(); }
  void OnApplicationPause(bool paused) override;

 private:
  void OnTimerStateChanged(TimerState state);
  void ApplyTimerState(TimerState state);
  void OnDailyWindowClosed();
  void OnReminderAnswered(const std::any& result);
  bool WeekIsUsable(const DailyRewardsSO& data) const;

  bool _claimable = false;
  engine::Ref<BaseTimerController> _listenedTimer;
  std::unique_ptr<ClaimStateSignal> _onClaimStateChangeSignal;
  std::unique_ptr<NotificationEnabledSignal> _signalNotificationEnabledChanged;
  // What CurrentWeekRewards hands out when there is no saved state.
  RewardList _noWeek;
};

}  // namespace zindle
