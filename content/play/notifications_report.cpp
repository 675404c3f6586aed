/*
 * Turns the notification package's schedule into one line of text, and prints a line when the
 * notifications service reports a click.
 */
#include "content/play/notifications_report.h"

#include <fmt/format.h>

#include "platform/engine/clock.h"
#include "core/game/a_game.h"
#include "platform/sdk/local_notifications.h"
#include "services/notifications/notifications_manager.h"

namespace zindle::content {

std::string ScheduledNotificationsText() {
  const engine::LocalNotifications& package = engine::LocalNotifications::Shared();
  const auto& scheduled = package.Scheduled();
  if (scheduled.empty()) return "no notification scheduled";
  const std::int64_t now = engine::Clock::UtcNowTicks();
  std::string text = fmt::format("{} notification(s) scheduled in {}:", scheduled.size(),
                                 package.FilePath().filename().string());
  for (std::size_t i = 0; i < scheduled.size(); ++i) {
    const engine::ScheduledNotification& n = scheduled[i];
    // A time already past counts as zero, and division drops the seconds: 90 minutes 59 seconds
    // gives 90, shown as 1h30m.
    const std::int64_t minutes = std::max<std::int64_t>(0, n.fireAtTicks - now) / engine::clock_ticks::PerMinute;
    text += fmt::format("{} id {} in {}h{:02}m", i == 0 ? "" : ",", n.content.id, minutes / 60, minutes % 60);
    if (n.intervalSeconds > 0) text += fmt::format(", every {} s", n.intervalSeconds);
  }
  return text;
}

void ReportNotificationClick(std::function<void(const std::string&)> print) {
  NotificationsManager* manager = AGame::Service<NotificationsManager>();
  if (manager == nullptr || !print) return;
  // The printer is captured by value because the callback may run after this function has
  // returned. A click without a preset prints nothing.
  manager->WhenNotificationClicked().Then([print](const engine::Ref<ALocalNotificationPreset>& preset) {
    if (preset) print(fmt::format("the app was opened through notification {} ({})", preset->UniqueID, preset->TrackingID));
  });
}

}  // namespace zindle::content
