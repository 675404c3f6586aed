#pragma once
// What the program says about the local notifications when the player leaves: each notification
// the package holds, with its id, title and when it fires from now.

#include <string>

namespace zindle::content {

// "2 notification(s) scheduled in notifications.json: 2 \"Level 4 is waiting\" in 24h00m, ..."
// or "no notification scheduled".
std::string ScheduledNotificationsText();

}  // namespace zindle::content
