#pragma once
// What the program says about the local notifications when the player leaves: each notification
// the package holds, with its id and when it fires from now (the texts are in the file).

#include <string>

namespace zindle::content {

// "2 notification(s) scheduled in notifications.json: id 2 in 24h00m, id 3 in 72h00m"
// or "no notification scheduled".
std::string ScheduledNotificationsText();

}  // namespace zindle::content
