/*
 * Checks the presets that take their trigger from a running timer. Asking such a preset looks up
 * its timer by id and turns the remaining time into a setup, or gives none when there is nothing
 * to wait for. The daily reward preset also needs loaded save data with reminders switched on, so
 * the tests raise these conditions one after another.
 */
#include "services/notifications/zindle_daily_reward_notification.h"

#include <gtest/gtest.h>

#include <optional>

#include "economy/timers/local_timer_manager.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/game_object.h"
#include "services/notifications/timer_notification_preset.h"
#include "tests/support/loaded_save_data.h"

namespace {

using zindle::ScheduleSetup;

class DailyRewardNotificationTest : public test_support::LoadedSaveDataTest {
 protected:
  // The registration flag is set while the object is inactive, so it is already in place when
  // activation wakes the timer manager.
  zindle::LocalTimerManager* MakeTimers() {
    auto* go = engine::GameObject::Create("timers");
    go->SetActive(false);
    auto* m = go->AddComponent<zindle::LocalTimerManager>();
    m->RegInGlobalManager = true;
    go->SetActive(true);
    return m;
  }
  // Starts with options filled in to show that the preset clears them, whether or not it returns a
  // setup.
  std::optional<ScheduleSetup> Ask(zindle::ALocalNotificationPreset& p) {
    std::optional<zindle::NotificationOptions> options = zindle::NotificationOptions{{"x", "y"}};
    std::optional<ScheduleSetup> setup = p.OnRescheduleRequest(options);
    EXPECT_FALSE(options.has_value());
    return setup;
  }
  // Writes into the loaded save data, so Load must have run first.
  void SetReminders(bool on) { zindle::SaveData::AppData()->DailyRewardsSO().IsNotificationEnabled = on; }

  zindle::ZindleDailyRewardNotification daily;
};

TEST_F(DailyRewardNotificationTest, TheReminderFiresWhenTheDailyTimerEndsInWholeSeconds) {
  daily.TimerID = "daily";
  Load();
  zindle::LocalTimerManager* timers = MakeTimers();
  SetReminders(true);
  // 3 h 20 min 30.9 s.
  timers->CreateTimer("daily", 12030.9f, std::nullopt);
  const std::optional<ScheduleSetup> setup = Ask(daily);
  ASSERT_TRUE(setup.has_value());
  EXPECT_EQ(setup->Type, zindle::ScheduleTypes::SingleAfterSeconds);
  // The fraction is cut, not rounded: 12030.9 gives 12030.
  EXPECT_EQ(setup->FirstTriggerInSeconds, 12030);
}

TEST_F(DailyRewardNotificationTest, NothingWithRemindersOffBeforeTheSaveDataOrWithoutARunningTimer) {
  daily.TimerID = "daily";
  zindle::LocalTimerManager* timers = MakeTimers();
  // The timer runs from the start, so the first two refusals can come only from the save data and
  // the reminder switch.
  timers->CreateTimer("daily", 600.0f, std::nullopt);
  EXPECT_FALSE(Ask(daily).has_value()) << "before the save data has loaded";
  Load();
  EXPECT_FALSE(Ask(daily).has_value()) << "reminders off";
  SetReminders(true);
  // Shows that all conditions are now met, so the refusals below are due to the timer alone.
  EXPECT_TRUE(Ask(daily).has_value());
  timers->PauseRunningTimer("daily");
  EXPECT_FALSE(Ask(daily).has_value()) << "a paused timer";
  daily.TimerID = "unknown";
  EXPECT_FALSE(Ask(daily).has_value()) << "an unknown timer";
}

TEST_F(DailyRewardNotificationTest, ThePlainTimerPresetNeedsATimerServiceAndAnExpiredTimerSchedulesNothing) {
  // This preset gets a setup without loaded save data or a reminder switch.
  zindle::TimerNotificationPreset timer;
  timer.TimerID = "t";
  EXPECT_FALSE(Ask(timer).has_value()) << "no timer service";
  zindle::LocalTimerManager* timers = MakeTimers();
  timers->CreateTimer("t", 2.0f, std::nullopt);
  ASSERT_TRUE(Ask(timer).has_value());
  EXPECT_EQ(Ask(timer)->FirstTriggerInSeconds, 2);
  // Three seconds take the two-second timer past its end.
  Advance(3.0);
  EXPECT_FALSE(Ask(timer).has_value()) << "expired";
}

}  // namespace
