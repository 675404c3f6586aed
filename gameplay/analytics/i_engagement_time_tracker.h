#pragma once
// The engagement-time service: the player's total foreground playing time in whole seconds.

#include <cstdint>
#include <optional>

namespace zindle {

class IEngagementTimeTracker {
 public:
  virtual ~IEngagementTimeTracker() = default;
  virtual bool IsUserEligibleForTracking() const = 0;
  // No value before the tracker has started, or for a player who is not tracked.
  virtual std::optional<std::int64_t> TotalUserEngagement() const = 0;
};

}  // namespace zindle
