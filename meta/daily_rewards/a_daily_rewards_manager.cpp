/*
 * Turns the state of one daily timer into a claimable flag and walks an index through a saved week
 * of rewards. A timer state change reaches ApplyTimerState, which starts a timer that is not
 * running or else sets the flag; OnRewardClaimed starts the next period. The week, the index and
 * the reminder answers live in the record Data() returns, so without it the readers fall back to
 * defaults and the writers store nothing. Enabling connects to the timer and disabling
 * disconnects. Closing the daily window can lead to the reminder question.
 */
#include "meta/daily_rewards/a_daily_rewards_manager.h"

#include <algorithm>
#include <any>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/saving/a_save_object_dirty.h"
#include "economy/timers/i_timer_manager.h"
#include "economy/timers/local_timer_manager.h"
#include "economy/timers/timer_controller.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/daily_rewards_so.h"
#include "meta/daily_rewards/daily_rewards_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "view/windows/confirmation_window_setup.h"
#include "view/windows/window_manager.h"
#include "view/windows/window_return_data.h"

namespace zindle {

ADailyRewardsManager::ADailyRewardsManager()
    : _onClaimStateChangeSignal(std::make_unique<ClaimStateSignal>()),
      _signalNotificationEnabledChanged(std::make_unique<NotificationEnabledSignal>()) {}

ADailyRewardsManager::~ADailyRewardsManager() = default;

BaseTimerController* ADailyRewardsManager::DailyTimer() const { return DailyTimerController.Get(); }

// ---- the reminder switch ----

bool ADailyRewardsManager::IsNotificationEnabled() const {
  const DailyRewardsSO* data = Data();
  return data != nullptr && data->IsNotificationEnabled;
}

void ADailyRewardsManager::SetIsNotificationEnabled(bool enabled) {
  DailyRewardsSO* data = Data();
  if (data == nullptr) {
    engine::Log::Warning(
        "[ADailyRewardsManager] the reminder switch is not saved before the save data are loaded");
    return;
  }
  // Stored before the signal, so a listener that reads the switch back sees the new value. The
  // signal goes out even when the value is the same as before.
  data->IsNotificationEnabled = enabled;
  Save();
  _signalNotificationEnabledChanged->Emit(enabled);
}

bool ADailyRewardsManager::HasUserDecidedAboutNotification() const {
  const DailyRewardsSO* data = Data();
  return data != nullptr && data->HasUserDecidedAboutNotification;
}

void ADailyRewardsManager::SetHasUserDecidedAboutNotification(bool decided) {
  DailyRewardsSO* data = Data();
  if (data == nullptr) return;
  data->HasUserDecidedAboutNotification = decided;
  Save();
}

// ---- the saved fields ----

int ADailyRewardsManager::RewardIndex() const {
  const DailyRewardsSO* data = Data();
  return data != nullptr ? data->RewardIndex : 0;
}

void ADailyRewardsManager::SetRewardIndex(int index) {
  // Changes the record in memory only; the caller has to call Save() afterwards, as
  // PerformNewWeekReset does. The other two setters of saved fields work the same way.
  if (DailyRewardsSO* data = Data()) data->RewardIndex = index;
}

int ADailyRewardsManager::LifetimeRewardIndex() const {
  const DailyRewardsSO* data = Data();
  return data != nullptr ? data->LifetimeRewardIndex : 0;
}

void ADailyRewardsManager::SetLifetimeRewardIndex(int index) {
  if (DailyRewardsSO* data = Data()) data->LifetimeRewardIndex = index;
}

float ADailyRewardsManager::RewardOpenedTicks() const {
  const DailyRewardsSO* data = Data();
  return data != nullptr ? data->RewardOpenedTicks : 0.0f;
}

void ADailyRewardsManager::SetRewardOpenedTicks(float ticks) {
  if (DailyRewardsSO* data = Data()) data->RewardOpenedTicks = ticks;
}

void ADailyRewardsManager::Save() {
  if (ISaveObjectDirty* root = RootSaveObject()) root->SetDirty(DirtyFlag::OnEndOfFrame);
}

// ---- the week ----

bool ADailyRewardsManager::WeekIsUsable(const DailyRewardsSO& data) const {
  // Only the count is compared with the definitions: a saved week of the same length is kept even
  // if the definitions themselves have changed.
  if (!data.WeeklyGeneratedRewards || data.WeeklyGeneratedRewards->size() != DailyRewards.size())
    return false;
  // A null entry fails the cast as well, so one empty slot makes the whole week unusable.
  return std::all_of(
      data.WeeklyGeneratedRewards->begin(), data.WeeklyGeneratedRewards->end(),
      [](const auto& reward) { return dynamic_cast<const AZindleRewardInstance*>(reward.get()) != nullptr; });
}

const ADailyRewardsManager::RewardList& ADailyRewardsManager::CurrentWeekRewards() {
  DailyRewardsSO* data = Data();
  if (data == nullptr) return _noWeek;
  // GenerateRewards fills the optional that is dereferenced next. The reward index is not touched,
  // so a rebuilt week continues at the same day.
  if (!WeekIsUsable(*data)) GenerateRewards();
  return *data->WeeklyGeneratedRewards;
}

std::shared_ptr<AZindleRewardInstance> ADailyRewardsManager::CurrentReward() {
  // Validation comes before the week is fetched because it may replace the week and set the index
  // to 0.
  if (DailyRewards.empty() || !ValidateRewardIndex()) return nullptr;
  const RewardList& week = CurrentWeekRewards();
  const int index = RewardIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= week.size()) return nullptr;
  return std::dynamic_pointer_cast<AZindleRewardInstance>(week[static_cast<std::size_t>(index)]);
}

bool ADailyRewardsManager::ValidateRewardIndex() {
  if (DailyRewards.empty() || Data() == nullptr) return false;
  const int index = RewardIndex();
  if (index < 0) {
    engine::Log::Warning("[ADailyRewardsManager] the saved reward index " + std::to_string(index) +
                         " is below 0: a new week starts");
  }
  // The test for below 0 must come first, since a negative index turns into a huge one when cast.
  // With seven definitions, index 6 is the last reward and 7 starts a new week at 0; that is the
  // normal end of a week, so only a negative index is logged.
  if (index < 0 || static_cast<std::size_t>(index) >= DailyRewards.size()) PerformNewWeekReset();
  return true;
}

void ADailyRewardsManager::PerformNewWeekReset() {
  GenerateRewards();
  SetRewardIndex(0);
  Save();
}

void ADailyRewardsManager::GenerateRewards() {
  DailyRewardsSO* data = Data();
  if (data == nullptr) return;
  // Drops the old week and starts an empty list, so references to the earlier list's rewards must
  // not be used after this call.
  RewardList& week = data->WeeklyGeneratedRewards.emplace();
  for (const auto& definition : DailyRewards) {
    std::shared_ptr<AZindleRewardInstance> reward = definition ? definition->CreateReward() : nullptr;
    if (!reward) {
      // Kept as the default reward, so the week keeps one reward per definition.
      engine::Log::Error(
          "[ADailyRewardsManager] a daily reward definition gives no reward: the default reward stands in");
      reward = AZindleRewardDefinition::DefaultFallback()->CreateReward();
    }
    week.push_back(std::move(reward));
  }
  Save();
}

// ---- the daily timer ----

std::vector<int> ADailyRewardsManager::UsableResetHours() const {
  std::string why;
  // A refused list is replaced as a whole; no single hour is picked out of it.
  if (DailyRewardsConfig::AreResetHoursValid(ResetHours, &why)) return ResetHours;
  engine::Log::Warning("[ADailyRewardsManager] the reset hours cannot be used (" + why +
                       "): 0 is used instead");
  return DailyRewardsConfig().ResetHours;
}

double ADailyRewardsManager::GetExpirationDurationForSpecificTime(const DateTime& dateTime) const {
  // Starts at the largest double so that the first hour always replaces it in the minimum.
  double seconds = std::numeric_limits<double>::max();
  for (const int hour : UsableResetHours()) {
    double untilHour = TimerUtils::GetExpirationDurationForHour(dateTime, hour).TotalSeconds();
    // Applied to each hour before the minimum is taken. If two hours give 0 and 43,200 seconds,
    // the first becomes 86,400 and the result is 43,200; without this the new timer would run out
    // at once.
    if (untilHour <= 0.0) untilHour = kSecondsPerDay;
    seconds = std::min(seconds, untilHour);
  }
  return seconds;
}

void ADailyRewardsManager::RestartTimer() {
  BaseTimerController* timer = DailyTimer();
  switch (ResetMode) {
    case ResetModes::Timeout:
      RestartTimer(TimerDuration);
      return;
    case ResetModes::SpecificLocalTime:
      // The empty DateTime only lets the calculation run without a timer; the overload that takes
      // seconds then does nothing with the result.
      RestartTimer(GetExpirationDurationForSpecificTime(timer != nullptr ? timer->GetCurrentLocalDateTime()
                                                                         : DateTime()));
      return;
    case ResetModes::SpecificGlobalTime:
      RestartTimer(GetExpirationDurationForSpecificTime(timer != nullptr ? timer->GetCurrentUtcDateTime()
                                                                         : DateTime()));
      return;
  }
  // Reached only when ResetMode holds a number outside the enum, as each named mode returns above.
  throw std::out_of_range("[ADailyRewardsManager] RestartTimer() - ResetMode " +
                          std::to_string(static_cast<int>(ResetMode)) + " is not a reset mode");
}

void ADailyRewardsManager::RestartTimer(double seconds) {
  if (BaseTimerController* timer = DailyTimer()) timer->StartTimer(static_cast<float>(seconds));
}

void ADailyRewardsManager::SetClaimable(bool claimable) {
  // Listeners hear changes only. One that connects later has to read Claimable() for the current
  // value, and repeated timer reports of the same state stay silent.
  if (_claimable == claimable) return;
  _claimable = claimable;
  _onClaimStateChangeSignal->Emit(claimable);
}

void ADailyRewardsManager::ApplyTimerState(TimerState state) {
  switch (state) {
    case TimerState::NotRunning:
      // The flag is left as it is here; a later timer state sets it.
      RestartTimer();
      return;
    case TimerState::Expired:
      SetClaimable(true);
      return;
    default:
      // Any state other than not running or expired means there is nothing to claim yet.
      SetClaimable(false);
      return;
  }
}

void ADailyRewardsManager::OnTimerStateChanged(TimerState state) { ApplyTimerState(state); }

void ADailyRewardsManager::OnRewardClaimed(float multiplier) {
  (void)multiplier;
  // Starts the next period by the reset mode. The reward index is not advanced here, so the
  // claiming code has to do that itself.
  RestartTimer();
  const std::int64_t ticks = [this] {
    // The timer service's clock is preferred, then the daily timer's own, and 0 is stored when
    // neither exists.
    if (ITimerManager* service = AGame::Service<ITimerManager>()) return service->GetCurrentLocalTicks();
    BaseTimerController* timer = DailyTimer();
    return timer != nullptr ? timer->GetCurrentLocalDateTime().Ticks() : std::int64_t{0};
  }();
  SetRewardOpenedTicks(static_cast<float>(ticks));
  Save();
}

// ---- lifecycle ----

void ADailyRewardsManager::Awake() { AServiceManager<IDailyRewardsManager>::Awake(); }

void ADailyRewardsManager::OnEnableHook() {
  BaseTimerController* timer = DailyTimer();
  if (timer == nullptr) {
    engine::Log::Warning("[ADailyRewardsManager] no daily timer: no daily reward becomes claimable");
    return;
  }
  // A controller that has not looked at its timer yet would report "not running" later, after the
  // first-run timer was skipped; it looks now, before this listens.
  if (timer->State() == TimerState::Undefined) timer->RestartController();
  // Enabling again with the same timer must not connect twice. If another timer was assigned
  // meanwhile, the old one is disconnected first, so that it can no longer change the claimable
  // flag.
  if (_listenedTimer.Get() != timer) {
    if (BaseTimerController* old = _listenedTimer.Get()) {
      old->SignalOnTimerStateChange().Disconnect(this, &ADailyRewardsManager::OnTimerStateChanged);
    }
    timer->SignalOnTimerStateChange().Connect(this, &ADailyRewardsManager::OnTimerStateChanged);
    _listenedTimer = timer;
  }
  if (timer->State() == TimerState::NotRunning) {
    // Only a timer that is not running gets the first-run wait. With the default of 900 the first
    // reward comes after 15 minutes instead of the full period.
    if (InitialTimerDuration > 0.0f) {
      RestartTimer(InitialTimerDuration);
      SetClaimable(false);
    } else {
      // No first-run wait: the first reward is there at once, not a whole period later.
      RestartTimer(0.0);
      timer->ExpireTimer(true, true);
    }
  }
  // Takes over the state the timer is already in, such as one that expired before this was
  // listening, for which no signal need follow.
  ApplyTimerState(timer->State());
}

void ADailyRewardsManager::OnDisableHook() {
  // Uses the timer that was connected, not DailyTimer(), which may point to another one by now.
  if (BaseTimerController* timer = _listenedTimer.Get()) {
    timer->SignalOnTimerStateChange().Disconnect(this, &ADailyRewardsManager::OnTimerStateChanged);
  }
  // Clearing this makes the next enabling connect again, even to the same timer.
  _listenedTimer.Reset();
}

void ADailyRewardsManager::OnStartHook() {
  // Brings the index into range before a window that shows the week can open.
  ValidateRewardIndex();
  if (AutoOpenWindowOnInitialized) TryOpenDailyRewardWindowIfReady();
}

void ADailyRewardsManager::OnApplicationPause(bool paused) {
  if (paused || !AutoOpenWindowOnUnpause) return;
  WindowManager* windows = ZindleGame::WindowMgr();
  // Stays back while any window is open, so that the daily window does not cover what the player
  // was doing.
  if (windows == nullptr || !windows->OpenedWindows.empty()) return;
  TryOpenDailyRewardWindowIfReady();
}

// ---- the window and the reminder question ----

bool ADailyRewardsManager::TryOpenDailyRewardWindowIfReady() {
  WindowManager* windows = ZindleGame::WindowMgr();
  WindowDefinition* definition = DailyRewardsWindowDefinition.Get();
  if (windows == nullptr || definition == nullptr || !_claimable || windows->IsWindowOpened(definition))
    return false;
  // The window may close after this manager is gone, so the callback holds a Ref and tests it
  // instead of capturing this.
  engine::Ref<ADailyRewardsManager> self(this);
  const WindowDetailPtr opened = windows->OpenWindowOnRoot(definition, {}, [self](const WindowReturnData&) {
    if (ADailyRewardsManager* manager = self.Get()) manager->OnDailyWindowClosed();
  });
  return opened != nullptr;
}

void ADailyRewardsManager::OnDailyWindowClosed() {
  ConfirmationWindowSetup* setup = DailyNotificationConfirmationSetup.Get();
  // Once an answer is stored, or when no question is set up, closing the daily window ends here.
  if (HasUserDecidedAboutNotification() || setup == nullptr) return;
  WindowManager* windows = ZindleGame::WindowMgr();
  if (windows == nullptr) return;
  engine::Ref<ADailyRewardsManager> self(this);
  windows->OpenWindowOnRoot(kConfirmationWindow, setup, [self](const WindowReturnData& data) {
    if (ADailyRewardsManager* manager = self.Get()) manager->OnReminderAnswered(data.Result);
  });
}

void ADailyRewardsManager::OnReminderAnswered(const std::any& result) {
  // Closed without a yes or no: asked again after the next daily window.
  const bool* answer = std::any_cast<bool>(&result);
  if (answer == nullptr) return;
  SetIsNotificationEnabled(*answer);
  // Set for a no as well as a yes, so the question does not come back after either answer.
  SetHasUserDecidedAboutNotification(true);
}

}  // namespace zindle
