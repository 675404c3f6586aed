// The rewards manager: its lookups (first entry wins) and the level rewards with their remote value
// taken or refused whole, and the user properties told either way.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "gameplay/analytics/i_analytics.h"
#include "meta/rewards/rewards_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "tests/support/reward_test_support.h"

namespace {

using namespace zindle;

// A behaviour so that a game object can carry it, and an analytics service so that the game can
// hand it out. Only user properties are kept, as "name=value" in the order told; both kinds of
// event are dropped.
class PropertySink : public engine::Behaviour, public IAnalytics {
 public:
  std::vector<std::string> heard;
  void LogEvent(const std::string&, const std::string&, int) override {}
  void LogEvent(const std::string&, const std::string&, const std::string&) override {}
  void SetUserProperty(const std::string& n, const std::string& v) override { heard.push_back(n + "=" + v); }
};

class RewardsManagerTest : public reward_test::RewardTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, before anything is registered on top of it.
    RewardTest::SetUp();
    sink = engine::GameObject::Create("sink")->AddComponent<PropertySink>();
    AGame::RegisterService(ServiceType::Of<IAnalytics>(), sink);
    manager = engine::Resources::RegisterAsset("RewardsManager", std::make_unique<RewardsManager>());
    // The asset's numbers differ from the record's defaults of 50 coins and multiplier 1, so a
    // result shows whether it came from the asset, the defaults or the remote value.
    manager->LevelRewards.BaseLevelReward = {60.0, 2.0f};
    manager->LevelRewards.BonusLevelReward = {150.0, 3.0f};
  }
  PropertySink* sink = nullptr;
  RewardsManager* manager = nullptr;
};

TEST_F(RewardsManagerTest, ARemoteValueTakenWholeReplacesTheLevelRewards) {
  remote.values["level_rewards"] = R"({"base": {"coins": 80, "mult": 1}, "bonus": {"coins": 200, "mult": 3.5}})";
  EndFetch();
  const LevelRewardDefinitions& rewards = manager->LevelRewardDefinitions();
  EXPECT_EQ(rewards.BaseLevelReward.Coins, 80.0);
  EXPECT_EQ(rewards.BonusLevelReward.Coins, 200.0);
  EXPECT_EQ(rewards.BonusLevelReward.Multiplier, 3.5f);
  // The two properties come from different records: the coins from the base reward (80) and the
  // multiplier from the bonus (3.5, not the base's 1).
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"lvl_rew_coins=80", "lvl_rew_mult=3.5"}));
}

// A remote value is read into a fresh record and not merged into the asset's. With only the bonus
// multiplier given, the bonus coins become 50 and not the asset's 150, and the whole base reward
// falls to its defaults.
TEST_F(RewardsManagerTest, MissingKeysTakeTheRecordsDefaultsNotTheAssets) {
  remote.values["level_rewards"] = R"({"bonus": {"mult": 3}})";
  EndFetch();
  const LevelRewardDefinitions& rewards = manager->LevelRewardDefinitions();
  EXPECT_EQ(rewards.BaseLevelReward.Coins, 50.0);
  EXPECT_EQ(rewards.BaseLevelReward.Multiplier, 1.0f);
  EXPECT_EQ(rewards.BonusLevelReward.Coins, 50.0);
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"lvl_rew_coins=50", "lvl_rew_mult=3"}));
}

TEST_F(RewardsManagerTest, ALateValueReplacesTheAssetsRecordAfterTheFirstRead) {
  remote.values["level_rewards"] = R"({"base": {"coins": 90}})";
  // Read before the fetch ends, so the asset's 60 is all there is; the same manager answers 90
  // afterwards.
  EXPECT_EQ(manager->LevelRewardDefinitions().BaseLevelReward.Coins, 60.0);
  EndFetch();
  EXPECT_EQ(manager->LevelRewardDefinitions().BaseLevelReward.Coins, 90.0);
}

TEST_F(RewardsManagerTest, AValueNotTakenWholeKeepsTheAssetsRecordWithAWarning) {
  // Several rows pair a wrong number with a valid one, such as -1000 base coins beside 500 bonus
  // coins. The valid half must not be taken alone. A multiplier below 1 is refused because it
  // would shrink the reward.
  const std::pair<const char*, const char*> cases[] = {
      {"not JSON", R"({"base": {"coins": 80)"},
      {"null", "null"},
      {"negative coins", R"({"base": {"coins": -1000}, "bonus": {"coins": 500}})"},
      {"a multiplier below 1", R"({"base": {"coins": 500}, "bonus": {"mult": 0.5}})"},
      {"coins as text", R"({"base": {"coins": "80"}})"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // One manager and one sink serve all the rows, so what earlier rows told is removed first.
    sink->heard.clear();
    engine::ScopedLogCapture log;
    EXPECT_FALSE(manager->TakeRemoteLevelRewards(text));
    EXPECT_EQ(log.Count(engine::LogType::Warning, "[RewardsManager] remote \"level_rewards\" refused"), 1);
    const LevelRewardDefinitions& rewards = manager->LevelRewardDefinitions();
    EXPECT_EQ(rewards.BaseLevelReward.Coins, 60.0);
    EXPECT_EQ(rewards.BonusLevelReward.Coins, 150.0);
    EXPECT_EQ(rewards.BonusLevelReward.Multiplier, 3.0f);
    // The properties are told after a refusal too, with the asset's values, so analytics still
    // learns which rewards are in force.
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"lvl_rew_coins=60", "lvl_rew_mult=3"}));
  }
}

TEST_F(RewardsManagerTest, NoRemoteValueKeepsTheAssetsRecordAndStillTellsIt) {
  EndFetch();
  EXPECT_EQ(manager->LevelRewardDefinitions().BaseLevelReward.Coins, 60.0);
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"lvl_rew_coins=60", "lvl_rew_mult=3"}));
  // A repeated read neither asks for the remote value again nor tells the properties again: the
  // list stays at two entries.
  manager->LevelRewardDefinitions();
  EXPECT_EQ(sink->heard.size(), 2u) << "asked once";
}

TEST_F(RewardsManagerTest, LookupsFindTheFirstEntryOfAKindOrProduct) {
  RewardPreset* first = engine::Resources::RegisterAsset("First", std::make_unique<RewardPreset>());
  RewardPreset* second = engine::Resources::RegisterAsset("Second", std::make_unique<RewardPreset>());
  // Both tables hold the same key twice with different targets, so the result shows which entry
  // won.
  manager->PurchaseRewards = {{"coins_pack", first}, {"coins_pack", second}};
  engine::Template* currency = engine::Resources::RegisterTemplate("Rewards/Currency", [](engine::GameObject&) {});
  engine::Template* other = engine::Resources::RegisterTemplate("Rewards/Other", [](engine::GameObject&) {});
  manager->RewardPrefabs = {{"CurrencyRewardInstance", currency}, {"CurrencyRewardInstance", other}};

  engine::ScopedLogCapture log;
  RewardPreset* found = nullptr;
  EXPECT_TRUE(manager->TryGetPurchaseReward("coins_pack", found));
  EXPECT_EQ(found, first);
  EXPECT_FALSE(manager->TryGetPurchaseReward("gems_pack", found));
  EXPECT_EQ(manager->GetPrefabByType("CurrencyRewardInstance"), currency);
  EXPECT_EQ(manager->GetPrefabByType("GiftRewardInstance"), nullptr);
  // One warning for the doubled entry in each table, two in all, even though each table is asked
  // twice.
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[RewardsManager] a second"), 2);
}

}  // namespace
