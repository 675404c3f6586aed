#pragma once
// What the program says about the local notifications when the player leaves: each notification
// the package holds, with its id and when it fires from now (the texts are in the file).

#include <functional>
#include <string>

namespace zindle::content {

// "2 notification(s) scheduled in notifications.json: id 2 in 24h00m, id 3 in 72h00m"
// or "no notification scheduled".
std::string ScheduledNotificationsText();

// Prints "the app was opened through notification 2 (comeback_1d)" once the notifications service
// reports the click that opened the app (at once when it already has); nothing without one.
void ReportNotificationClick(std::function<void(const std::string&)> print);

}  // namespace zindle::content
