// The initializer fills the game's pools from its presets before its first frame.

#include "gameplay/pool_setup/spawn_pool_initializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/pools/game_object_pools.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"

namespace {

using zindle::SpawnPoolInitializer;
using zindle::SpawnPoolPreset;
using zindle::ZindleGame;

// Both tests that look up "burst" find it at index 1, which holds only if pools left by an earlier
// test are gone. The fixture therefore resets the runtime state on both sides of each test.
class SpawnPoolInitializerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    player_ = std::make_unique<engine::Player>();
    coin_ = engine::Resources::RegisterTemplate("Pooled/Coin", [](engine::GameObject&) {});
    burst_ = engine::Resources::RegisterTemplate("Pooled/Burst", [](engine::GameObject&) {});
    parent_ = engine::GameObject::Create("Pools")->GetTransform();
  }
  void TearDown() override {
    // The player goes first, so the reset does not run under a live player, just as SetUp creates
    // the player only after its reset.
    player_.reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
  }

  static SpawnPoolPreset Preset(std::string id, engine::Template* prefab) {
    SpawnPoolPreset preset;
    preset.ObjectID = std::move(id);
    preset.Prefab = prefab;
    return preset;
  }

  // Runs the initializer's first frame.
  void Run(std::vector<SpawnPoolPreset> presets) {
    auto* initializer = engine::GameObject::Create("Spawner")->AddComponent<SpawnPoolInitializer>();
    // The presets arrive after AddComponent, so the pools can only be made from them if the
    // initializer reads them in the frame that Step runs.
    initializer->SpawnPools = std::move(presets);
    player_->Step();
  }

  static std::shared_ptr<zindle::PooledObjects> Pool(const std::string& id) {
    return ZindleGame::SpawnPools()->GetPool(id);
  }

  std::unique_ptr<engine::Player> player_;
  engine::Template* coin_ = nullptr;
  engine::Template* burst_ = nullptr;
  engine::Transform* parent_ = nullptr;
};

TEST_F(SpawnPoolInitializerTest, EachPresetMakesAPoolOfTenWaitingCopiesByDefault) {
  SpawnPoolPreset coins = Preset("coin", coin_);
  coins.InitialParent = parent_;
  SpawnPoolPreset bursts = Preset("burst", burst_);
  bursts.Capacity = 3;
  EXPECT_EQ(coins.Capacity, 10);
  EXPECT_TRUE(coins.Instantiate);
  Run({coins, bursts});

  ASSERT_NE(Pool("coin"), nullptr);
  EXPECT_EQ(Pool("coin")->CountInPool(), 10);
  EXPECT_EQ(Pool("coin")->Prefab(), coin_);
  // Only the coin preset names a parent. The three burst copies are not placed under it, or the
  // count would be 13.
  EXPECT_EQ(parent_->ChildCount(), 10);
  ASSERT_NE(Pool("burst"), nullptr);
  EXPECT_EQ(Pool("burst")->CountInPool(), 3);
  // Indexes follow the order of the presets from zero: coin is 0, burst is 1.
  EXPECT_EQ(ZindleGame::SpawnPools()->GetPoolIndex("burst"), 1);
}

TEST_F(SpawnPoolInitializerTest, APresetWhoseIdHasAPoolMakesNothingAndOneWithoutInstantiateMakesNoCopies) {
  SpawnPoolPreset lazy = Preset("burst", burst_);
  lazy.Instantiate = false;
  // The second "coin" carries the other template, so the checks show which preset won: the prefab
  // stays coin_ and the count stays 10, not 20. The repeated id also uses up no index, which
  // leaves burst at 1.
  Run({Preset("coin", coin_), Preset("coin", burst_), lazy});
  EXPECT_EQ(Pool("coin")->Prefab(), coin_);
  EXPECT_EQ(Pool("coin")->CountInPool(), 10);
  EXPECT_EQ(ZindleGame::SpawnPools()->GetPoolIndex("burst"), 1);
  EXPECT_EQ(Pool("burst")->CountInPool(), 0);
}

TEST_F(SpawnPoolInitializerTest, APresetWithoutATemplateStopsTheListAndKeepsTheEarlierPools) {
  engine::ScopedLogCapture log;
  // The broken preset stands in the middle so that both sides show: coin before it is made, burst
  // after it is never reached.
  Run({Preset("coin", coin_), Preset("broken", nullptr), Preset("burst", burst_)});
  EXPECT_EQ(log.Count(engine::LogType::Error, "CreatePool - prefab null"), 1);
  EXPECT_NE(Pool("coin"), nullptr);
  EXPECT_EQ(Pool("broken"), nullptr);
  EXPECT_EQ(Pool("burst"), nullptr);
}

}  // namespace
