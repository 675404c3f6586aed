#pragma once
// A notification for the moment a named timer runs out: scheduled after the timer's remaining
// time (whole seconds, truncated) while it runs; a paused, expired or unknown timer, or no timer
// service, schedules nothing.

#include <optional>
#include <string>

#include "services/notifications/local_notification_preset.h"

namespace zindle {

class TimerNotificationPreset : public LocalNotificationPreset {
 public:
  using LocalNotificationPreset::LocalNotificationPreset;

  std::string TimerID;

  std::optional<ScheduleSetup> OnRescheduleRequest(std::optional<NotificationOptions>& options) override;
};

}  // namespace zindle
