/*
 * Turns the remote text into a checked list of reset hours and back into JSON. Parse goes from
 * text to document, to object, to single hours, and leaves at the first problem with a reason and
 * no config, so a caller gets a whole valid config or nothing. The list's size is checked at the
 * end by AreResetHoursValid, which also serves hours that did not come from JSON.
 */
#include "meta/daily_rewards/daily_rewards_config.h"

#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/serialization/json.h"

namespace zindle {

namespace {

// Returns false in each case, so a check can refuse and give its reason in one statement; a null
// `why` drops the reason.
bool RefuseConfig(std::string* why, std::string reason) {
  if (why != nullptr) *why = std::move(reason);
  return false;
}

}  // namespace

bool DailyRewardsConfig::AreResetHoursValid(const std::vector<int>& hours, std::string* why) {
  if (hours.empty()) return RefuseConfig(why, "no reset hour");
  if (hours.size() > kMaxResetHours)
    return RefuseConfig(why, "more than " + std::to_string(kMaxResetHours) + " reset hours");
  for (const int hour : hours) {
    if (hour < kMinResetHour || hour > kMaxResetHour) {
      return RefuseConfig(why, "the reset hour " + std::to_string(hour) + " is not within 0 .. 24");
    }
  }
  return true;
}

std::optional<DailyRewardsConfig> DailyRewardsConfig::Parse(std::string_view text, std::string* why) {
  engine::json::Json document;
  try {
    document = engine::json::Parse(text);
  } catch (const std::exception& e) {
    RefuseConfig(why, std::string("not JSON: ") + e.what());
    return std::nullopt;
  }
  if (!document.is_object()) {
    RefuseConfig(why, "not a JSON object");
    return std::nullopt;
  }
  DailyRewardsConfig config;
  const auto found = document.find("reset_hrs");
  if (found == document.end()) return config;
  if (!found->is_array()) {
    RefuseConfig(why, "\"reset_hrs\" is not a list of hours");
    return std::nullopt;
  }
  // The built-in hour must go first: [6, 18] has to give 6 and 18, not 0, 6 and 18.
  config.ResetHours.clear();
  for (const engine::json::Json& hour : *found) {
    // Whole numbers only: 6.5 is no clock hour, and a boolean is no number at all.
    if (!hour.is_number_integer()) {
      RefuseConfig(why, "\"reset_hrs\" holds " + engine::json::Dump(hour) + ", not a whole hour");
      return std::nullopt;
    }
    // Compared as the kind it was read as, so a huge unsigned number cannot wrap into range.
    const bool inRange =
        hour.is_number_unsigned()
            ? hour.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxResetHour)
            : hour.get<std::int64_t>() >= kMinResetHour && hour.get<std::int64_t>() <= kMaxResetHour;
    // Both ends are allowed, so 0 and 24 pass while -1 and 25 are refused.
    if (!inRange) {
      RefuseConfig(why, "the reset hour " + engine::json::Dump(hour) + " is not within 0 .. 24");
      return std::nullopt;
    }
    // Cannot lose digits, as the value is known to lie within 0 .. 24.
    const int value = hour.get<int>();
    config.ResetHours.push_back(value);
  }
  // Catches what the loop cannot: an empty list and one of more than 48 hours. Order and
  // duplicates are left as they came.
  if (!AreResetHoursValid(config.ResetHours, why)) return std::nullopt;
  return config;
}

// The inner pair of key and value makes the library build an object, so the default record gives
// {"reset_hrs":[0]}.
std::string DailyRewardsConfig::ToJson() const { return nlohmann::json{{"reset_hrs", ResetHours}}.dump(); }

}  // namespace zindle
