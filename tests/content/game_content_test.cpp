// The remote "level_rewards" as the booted game reads it: a value that cannot be taken whole
// leaves the built-in rewards in place, with a warning.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "content/play/game_session.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/level_manager/level_reward_definitions.h"
#include "platform/engine/log.h"
#include "platform/sdk/remote_config.h"

namespace {

namespace fs = std::filesystem;

class RemoteLevelRewardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zindle-rewards-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    engine::RemoteConfig::ResetShared();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Boots the game over a fresh data directory with `remoteText` as the server's values, and
  // answers the level rewards the level manager pays.
  zindle::LevelRewardDefinitions BootWith(const std::string& remoteText, int run) {
    const fs::path remote = dir_ / ("remote-" + std::to_string(run) + ".json");
    std::ofstream(remote) << remoteText;
    engine::RemoteConfig::ResetShared();
    engine::RemoteConfig::Shared().SetValuesFile(remote.string());
    zindle::content::GameSession game(dir_ / ("data-" + std::to_string(run)));
    EXPECT_TRUE(game.ReachedMain());
    zindle::LevelManager* levels = zindle::LevelManager::Instance();
    if (levels == nullptr || !levels->RewardDefinitions) {
      ADD_FAILURE() << "no level manager with rewards";
      return {};
    }
    return levels->RewardDefinitions();
  }

  fs::path dir_;
};

TEST_F(RemoteLevelRewardsTest, AValueNotTakenWholeLeavesTheBuiltInRewardsWithAWarning) {
  struct Case {
    const char* name;
    std::string levelRewards;  // the member's JSON text
    double baseCoins;
    float bonusMultiplier;
    int warnings;  // "[RewardsManager]" warnings about the rewards
  };
  const Case cases[] = {
      {"taken", R"({"base": {"coins": 80}, "bonus": {"coins": 200, "mult": 3}})", 80.0, 3.0f, 0},
      {"negative coins", R"({"base": {"coins": -1000}, "bonus": {"mult": 3}})", 50.0, 1.0f, 1},
      {"a huge multiplier", R"({"base": {"coins": 80}, "bonus": {"mult": 1e308}})", 50.0, 1.0f, 1},
      {"a list", R"([{"coins": 80}])", 50.0, 1.0f, 1},
      {"a multiplier below 1", R"({"base": {"coins": 80}, "bonus": {"mult": 0.5}})", 50.0, 1.0f, 1},
      {"a reward that is a number", R"({"base": 80})", 50.0, 1.0f, 1},
      // The whole fetch fails, so nothing is read and nothing warns here; the service warns.
      {"nested too deep", std::string(1000, '[') + std::string(1000, ']'), 50.0, 1.0f, 0},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScopedLogCapture log;
    const zindle::LevelRewardDefinitions d = BootWith(R"({"level_rewards": )" + c.levelRewards + "}", ++run);
    EXPECT_EQ(d.BaseLevelReward.Coins, c.baseCoins);
    EXPECT_EQ(d.BonusLevelReward.Multiplier, c.bonusMultiplier);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "[RewardsManager] remote \"level_rewards\""), c.warnings);
  }
}

}  // namespace
