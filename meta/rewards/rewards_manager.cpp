/*
 * Answers reward lookups from the editor's lists and keeps the level reward record, which a remote
 * value may replace. Both lookups pass through BuildLookups(), which indexes the lists once. The
 * level record takes another path: its first read sends a single request, and the answer goes to
 * TakeRemoteLevelRewards() or, when it has no value, straight to the analytics report.
 */
#include "meta/rewards/rewards_manager.h"

#include <exception>

#include <fmt/format.h>

#include "core/game/a_game.h"
#include "core/reload/global_data.h"
#include "gameplay/analytics/i_analytics.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "platform/engine/log.h"
#include "platform/serialization/json.h"

namespace zindle {

namespace {

const bool kRewardsManagerTypeId = GlobalData::RegisterTypeId<RewardsManager>("RewardsManager");

// Invariant general form: the shortest text that reads back.
std::string GeneralNumber(double value) { return fmt::format("{}", value); }

}  // namespace

void RewardsManager::BuildLookups() {
  (void)kRewardsManagerTypeId;
  if (_lookupsBuilt) return;
  // An emplace below that finds its key taken leaves the stored entry alone, which is how the
  // first one wins.
  _lookupsBuilt = true;
  for (const RewardDisplayTemplate& entry : RewardPrefabs) {
    if (!_prefabByType.emplace(entry.RewardType, entry.Prefab).second) {
      engine::Log::Warning("[RewardsManager] a second display template for \"" + entry.RewardType + "\" is ignored");
    }
  }
  for (const PurchaseRewardDefinition& entry : PurchaseRewards) {
    if (!_purchaseByProduct.emplace(entry.ProductID, entry.Reward).second) {
      engine::Log::Warning("[RewardsManager] a second purchase reward for \"" + entry.ProductID + "\" is ignored");
    }
  }
}

bool RewardsManager::TryGetPurchaseReward(const std::string& productID, RewardPreset*& preset) {
  BuildLookups();
  auto it = _purchaseByProduct.find(productID);
  // A product listed with an unset preset counts as not found. On false the caller's pointer is
  // left untouched.
  if (it == _purchaseByProduct.end() || it->second.Get() == nullptr) return false;
  preset = it->second.Get();
  return true;
}

engine::Template* RewardsManager::GetPrefabByType(std::string_view rewardType) {
  BuildLookups();
  auto it = _prefabByType.find(rewardType);
  return it == _prefabByType.end() ? nullptr : it->second.Get();
}

const zindle::LevelRewardDefinitions& RewardsManager::LevelRewardDefinitions() {
  if (!_levelRewardsRequested) {
    // Set before the request, so a read made while the answer is being delivered does not send a
    // second one.
    _levelRewardsRequested = true;
    // The callback keeps a Ref instead of a bare this, and does nothing if the manager no longer
    // resolves when the answer comes.
    engine::Ref<RewardsManager> self(this);
    RemoteConfigFetcher::GetValue(kLevelRewardsKey, [self](const RemoteConfigValue& value) {
      RewardsManager* manager = self.Get();
      if (manager == nullptr) return;
      if (value.HasValue()) {
        manager->TakeRemoteLevelRewards(value.StringValue());
      } else {
        manager->ReportLevelRewards();
      }
    });
  }
  // This refers to the live record, so an answer that arrives later changes what a holder of the
  // reference sees.
  return LevelRewards;
}

bool RewardsManager::TakeRemoteLevelRewards(const std::string& text) {
  bool taken = false;
  try {
    // A parse that throws does so before the assignment, so a refused text cannot leave the record
    // half replaced.
    LevelRewards = ParseLevelRewardDefinitions(text);
    taken = true;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[RewardsManager] remote \"level_rewards\" refused, the level rewards in use kept: ") +
                         e.what());
  }
  ReportLevelRewards();
  return taken;
}

void RewardsManager::ReportLevelRewards() const {
  IAnalytics* analytics = AGame::Service<IAnalytics>();
  if (analytics == nullptr) return;
  analytics->SetUserProperty("lvl_rew_coins", GeneralNumber(LevelRewards.BaseLevelReward.Coins));
  analytics->SetUserProperty("lvl_rew_mult", GeneralNumber(engine::json::ShortestDouble(LevelRewards.BonusLevelReward.Multiplier)));
}

}  // namespace zindle
