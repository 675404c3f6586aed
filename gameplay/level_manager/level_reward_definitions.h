#pragma once
// The coins paid for finishing a level and the advert multiplier offered on them, for normal and
// bonus levels. JSON (remote key "level_rewards"):
//   {"base": {"coins": 50, "mult": 1}, "bonus": {"coins": 50, "mult": 1}}
// A missing member keeps its default; a member of the wrong type is an error.

#include <nlohmann/json.hpp>

namespace zindle {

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

}  // namespace zindle
