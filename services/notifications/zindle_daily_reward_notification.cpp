/*
 * Puts two conditions, loaded save data and the player's reminder switch, in front of the timer
 * preset's answer.
 */
#include "services/notifications/zindle_daily_reward_notification.h"

#include "gameplay/save/app_data_so.h"
#include "gameplay/save/save_data.h"

namespace zindle {

std::optional<ScheduleSetup> ZindleDailyRewardNotification::OnRescheduleRequest(std::optional<NotificationOptions>& options) {
  options.reset();
  // Before loading, the null here ends in no schedule.
  const AppDataSO* app = SaveData::IsLoaded() ? SaveData::AppData() : nullptr;
  if (app == nullptr || !app->DailyRewardsSO().IsNotificationEnabled) return std::nullopt;
  return TimerNotificationPreset::OnRescheduleRequest(options);
}

}  // namespace zindle
