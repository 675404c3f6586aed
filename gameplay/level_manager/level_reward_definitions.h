#pragma once
// The coins paid for finishing a level and the advert multiplier offered on them, for normal and
// bonus levels. JSON (remote key "level_rewards"):
//   {"base": {"coins": 50, "mult": 1}, "bonus": {"coins": 50, "mult": 1}}
// A missing member keeps its default; unknown keys are ignored. Anything else is refused whole:
// a record or reward that is not an object, a member that is not a number (nlohmann's type error;
// a boolean, which nlohmann would read as 0 or 1, std::invalid_argument), and a value out of range
// (std::out_of_range). The ranges keep a remote value from paying negative or absurd coins: coins
// 0 to kMaxLevelRewardCoins, a multiplier 1 to kMaxLevelRewardMultiplier (one below 1 would make
// the advert offer pay less than the plain claim).

#include <nlohmann/json.hpp>

#include <string_view>

namespace zindle {

inline constexpr double kMaxLevelRewardCoins = 1'000'000.0;
inline constexpr double kMinLevelRewardMultiplier = 1.0;
inline constexpr double kMaxLevelRewardMultiplier = 100.0;

struct LevelRewardDefinition {
  double Coins = 50.0;
  float Multiplier = 1.0f;
};

struct LevelRewardDefinitions {
  LevelRewardDefinition BaseLevelReward;
  LevelRewardDefinition BonusLevelReward;
};

void to_json(nlohmann::json& j, const LevelRewardDefinition& d);
void from_json(const nlohmann::json& j, LevelRewardDefinition& d);
void to_json(nlohmann::json& j, const LevelRewardDefinitions& d);
void from_json(const nlohmann::json& j, LevelRewardDefinitions& d);

// The remote value's text read as the record, with the bounds every outside document gets
// (engine::json::Parse: JsonError for text that is not JSON or nests too deep), then as from_json.
LevelRewardDefinitions ParseLevelRewardDefinitions(std::string_view text);

}  // namespace zindle
