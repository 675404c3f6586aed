#pragma once
// The remote value "daily_rewards": the clock hours at which a new daily reward becomes claimable.
//   {"reset_hrs": [0, 12]}
// A missing "reset_hrs" gives the built-in [0]; unknown keys are ignored. Anything else is refused
// whole, so the hours in use stay: text that is not a JSON object, a "reset_hrs" that is null,
// empty, not an array, or holds anything but whole hours 0 to 24 (an empty list would leave no
// reset time at all, and a timer of the largest double).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zindle {

struct DailyRewardsConfig {
  static constexpr int kMinResetHour = 0;
  static constexpr int kMaxResetHour = 24;
  static constexpr std::size_t kMaxResetHours = 48;

  std::vector<int> ResetHours{0};

  // The value's text read as above; none, with the reason in `why` when given, when refused.
  static std::optional<DailyRewardsConfig> Parse(std::string_view text, std::string* why = nullptr);
  // The hours are usable as reset hours: not empty, each within 0 .. 24; `why` says what is not.
  static bool AreResetHoursValid(const std::vector<int>& hours, std::string* why = nullptr);
  // The record as its JSON text.
  std::string ToJson() const;
};

}  // namespace zindle
