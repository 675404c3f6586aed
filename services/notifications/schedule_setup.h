#pragma once
// When a notification preset is scheduled (ScheduleModes), how (ScheduleTypes) and the answer a
// preset gives to a schedule request (ScheduleSetup plus optional user data).

#include <map>
#include <optional>
#include <string>

#include "core/util/date_time.h"

namespace zindle {

enum class ScheduleModes : int { DoNotSchedule = 0, OnGameStart = 1, OnSwitchToBackground = 2 };

enum class ScheduleTypes : int {
  SingleAfterSeconds = 0,
  SingleByDateTime = 1,
  RepeatingAfterSeconds = 2,
  RepeatingByDateTime = 3,
};

// Handed to the package as the notification's user data.
using NotificationOptions = std::map<std::string, std::string>;

struct ScheduleSetup {
  ScheduleTypes Type = ScheduleTypes::SingleAfterSeconds;
  int FirstTriggerInSeconds = 0;
  // Read by the two by-date types only.
  DateTime FirstTrigger;
  int IntervalSeconds = 0;

  ScheduleSetup() = default;
  explicit ScheduleSetup(int seconds) : FirstTriggerInSeconds(seconds) {}
  // Truncated toward zero; a value beyond the int range is clamped to it.
  explicit ScheduleSetup(double seconds);
};

}  // namespace zindle
