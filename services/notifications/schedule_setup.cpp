#include "services/notifications/schedule_setup.h"

#include <cmath>
#include <limits>

namespace zindle {

ScheduleSetup::ScheduleSetup(double seconds) {
  constexpr double kMin = std::numeric_limits<int>::min();
  constexpr double kMax = std::numeric_limits<int>::max();
  // A converted double beyond int is undefined; NaN schedules nothing useful, so 0.
  const double truncated = std::isnan(seconds) ? 0.0 : std::trunc(seconds);
  FirstTriggerInSeconds = truncated <= kMin ? std::numeric_limits<int>::min()
                          : truncated >= kMax ? std::numeric_limits<int>::max()
                                              : static_cast<int>(truncated);
}

}  // namespace zindle
