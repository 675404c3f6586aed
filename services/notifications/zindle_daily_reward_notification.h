#pragma once
// The reminder that the daily reward can be claimed: the daily reward timer's notification, only
// once the save data has loaded and while the player keeps daily-reward reminders switched on.

#include <optional>

#include "services/notifications/timer_notification_preset.h"

namespace zindle {

class ZindleDailyRewardNotification : public TimerNotificationPreset {
 public:
  using TimerNotificationPreset::TimerNotificationPreset;

  std::optional<ScheduleSetup> OnRescheduleRequest(std::optional<NotificationOptions>& options) override;
};

}  // namespace zindle
