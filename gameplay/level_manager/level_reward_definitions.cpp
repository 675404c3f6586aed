#include "gameplay/level_manager/level_reward_definitions.h"

namespace zindle {

void to_json(nlohmann::json& j, const LevelRewardDefinition& d) {
  j = nlohmann::json{{"coins", d.Coins}, {"mult", d.Multiplier}};
}

void from_json(const nlohmann::json& j, LevelRewardDefinition& d) {
  LevelRewardDefinition read;
  if (j.contains("coins")) read.Coins = j.at("coins").get<double>();
  if (j.contains("mult")) read.Multiplier = j.at("mult").get<float>();
  d = read;
}

void to_json(nlohmann::json& j, const LevelRewardDefinitions& d) {
  j = nlohmann::json{{"base", d.BaseLevelReward}, {"bonus", d.BonusLevelReward}};
}

void from_json(const nlohmann::json& j, LevelRewardDefinitions& d) {
  LevelRewardDefinitions read;
  if (j.contains("base")) read.BaseLevelReward = j.at("base").get<LevelRewardDefinition>();
  if (j.contains("bonus")) read.BonusLevelReward = j.at("bonus").get<LevelRewardDefinition>();
  d = read;
}

}  // namespace zindle
