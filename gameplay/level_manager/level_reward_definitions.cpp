/*
 * Converts level rewards to and from JSON. Both from_json overloads and the text parser end in the
 * same templated readers, so every source meets the same checks. ReadDefinitions takes the outer
 * record and passes each reward object to ReadDefinition, which gets its numbers through
 * ReadNumber. Results are built in a local and returned whole, so an exception on the way leaves
 * the caller's object as it was.
 */
#include "gameplay/level_manager/level_reward_definitions.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "platform/serialization/json.h"

namespace zindle {

namespace {

// The readers take either kind of document: nlohmann's own (the record's JSON mapping) and the
// ordered one our parser yields.
template <class Json>
void RequireObject(const Json& j, const char* what) {
  if (!j.is_object()) {
    throw std::invalid_argument(
        fmt::format("[LevelRewardDefinitions] from_json() - {} is a JSON {}, not an object", what, j.type_name()));
  }
}

// Both bounds are allowed values. at() throws for an absent key, so callers test contains() first.
template <class Json>
double ReadNumber(const Json& j, const char* key, double min, double max, const char* what) {
  const auto& member = j.at(key);
  // Has to come before get(): {"mult": true} would otherwise turn into 1.0 and pass the range
  // check.
  if (member.is_boolean()) {
    throw std::invalid_argument(fmt::format("[LevelRewardDefinitions] from_json() - {}.{} is a boolean", what, key));
  }
  const double value = member.template get<double>();
  // Also keeps a float member in the float range: a double beyond it does not convert.
  if (!std::isfinite(value) || value < min || value > max) {
    throw std::out_of_range(
        fmt::format("[LevelRewardDefinitions] from_json() - {}.{} {} is outside {} to {}", what, key, value, min, max));
  }
  return value;
}

template <class Json>
LevelRewardDefinition ReadDefinition(const Json& j, const char* what) {
  RequireObject(j, what);
  // Starts from the struct's defaults, so {"coins": 80} gives 80 coins and multiplier 1.
  LevelRewardDefinition read;
  if (j.contains("coins")) read.Coins = ReadNumber(j, "coins", 0.0, kMaxLevelRewardCoins, what);
  if (j.contains("mult")) {
    read.Multiplier = static_cast<float>(ReadNumber(j, "mult", kMinLevelRewardMultiplier, kMaxLevelRewardMultiplier, what));
  }
  return read;
}

template <class Json>
LevelRewardDefinitions ReadDefinitions(const Json& j) {
  RequireObject(j, "the record");
  LevelRewardDefinitions read;
  if (j.contains("base")) read.BaseLevelReward = ReadDefinition(j.at("base"), "base");
  if (j.contains("bonus")) read.BonusLevelReward = ReadDefinition(j.at("bonus"), "bonus");
  return read;
}

}  // namespace

void to_json(nlohmann::json& j, const LevelRewardDefinition& d) {
  // The braces build an object, not an array, because each element is a pair that begins with a
  // string.
  j = nlohmann::json{{"coins", d.Coins}, {"mult", d.Multiplier}};
}

void from_json(const nlohmann::json& j, LevelRewardDefinition& d) { d = ReadDefinition(j, "reward"); }

void to_json(nlohmann::json& j, const LevelRewardDefinitions& d) {
  j = nlohmann::json{{"base", d.BaseLevelReward}, {"bonus", d.BonusLevelReward}};
}

void from_json(const nlohmann::json& j, LevelRewardDefinitions& d) { d = ReadDefinitions(j); }

LevelRewardDefinitions ParseLevelRewardDefinitions(std::string_view text) {
  return ReadDefinitions(engine::json::Parse(text));
}

}  // namespace zindle
