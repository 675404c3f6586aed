/*
 * Asks the timer service how long the named timer still has to run and answers with that time as a
 * single delay.
 */
#include "services/notifications/timer_notification_preset.h"

#include "core/game/a_game.h"
#include "core/util/date_time.h"
#include "economy/timers/i_timer_manager.h"

namespace zindle {

std::optional<ScheduleSetup> TimerNotificationPreset::OnRescheduleRequest(std::optional<NotificationOptions>& options) {
  options.reset();
  ITimerManager* timers = AGame::Service<ITimerManager>();
  if (timers == nullptr || !timers->IsTimerRunning(TimerID)) return std::nullopt;
  TimeSpan remaining;
  if (!timers->GetRemainingTimeSpan(TimerID, remaining)) return std::nullopt;
  // The double constructor drops the fraction, so 90.7 s left gives 90.
  return ScheduleSetup(remaining.TotalSeconds());
}

}  // namespace zindle
