#pragma once
// What is global to rewards (one asset in the global data, GlobalManagers::RewardsManager()): the
// display template of each reward kind, the universal display template, the reward preset of
// each store product, and the coins a level pays with the advert multiplier offered on them.
//
// The template and purchase lists become lookups on their first use; a second entry for one reward
// kind or product is logged and ignored (the first wins), and later edits of the lists are not seen.
//
// Level rewards: the asset's record until the remote "level_rewards" replaces it. The first read
// asks for the value; an answer is taken whole or refused whole (not JSON, the wrong shape, coins
// below zero or past 1e6, a multiplier below 1 or past 100), with a warning, and the record in use
// kept. Whether or not a value came, the analytics service (when registered) is told
// "lvl_rew_coins" (base coins) and "lvl_rew_mult" (bonus multiplier).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/level_manager/level_reward_definitions.h"
#include "meta/rewards/reward_preset.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace zindle {

struct RewardDisplayTemplate {
  // The reward kind it draws (AZindleRewardInstance::TypeName()).
  std::string RewardType;
  engine::Ref<engine::Template> Prefab;
};

struct PurchaseRewardDefinition {
  std::string ProductID;
  engine::Ref<RewardPreset> Reward;
};

class RewardsManager : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  static constexpr const char* kLevelRewardsKey = "level_rewards";

  // Editor data.
  std::vector<RewardDisplayTemplate> RewardPrefabs;
  std::vector<PurchaseRewardDefinition> PurchaseRewards;
  engine::Ref<engine::Template> UniversalRewardDisplay;
  zindle::LevelRewardDefinitions LevelRewards;

  bool TryGetPurchaseReward(const std::string& productID, RewardPreset*& preset);
  // The template for a reward kind's name; none when no template draws it.
  engine::Template* GetPrefabByType(std::string_view rewardType);
  engine::Template* UniversalRewardDisplayPrefab() const { return UniversalRewardDisplay.Get(); }

  // The record in use (asks for the remote value on the first read).
  const zindle::LevelRewardDefinitions& LevelRewardDefinitions();
  // Takes a remote value's text when it is sound; false (with a warning) and nothing changed
  // otherwise. Either way the user properties are set.
  bool TakeRemoteLevelRewards(const std::string& text);

 private:
  void BuildLookups();
  void ReportLevelRewards() const;

  bool _lookupsBuilt = false;
  std::map<std::string, engine::Ref<engine::Template>, std::less<>> _prefabByType;
  std::map<std::string, engine::Ref<RewardPreset>, std::less<>> _purchaseByProduct;
  bool _levelRewardsRequested = false;
};

}  // namespace zindle
