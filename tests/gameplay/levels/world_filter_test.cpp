// Scene parts shown only in some passes through the levels list.

#include "gameplay/levels/world_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"

namespace {

using zindle::WorldFilter;
using Type = zindle::WorldFilter::FilterType;

struct FilterCase {
  Type type;
  int worldIndex;
  bool expected[4];  // worlds 0 to 3
};

// One filter serves all the cases, with its fields rewritten in between, so Evaluate has to read
// them afresh on each call. Since 2 is true from world 2 on, Until 1 up to and including world 1,
// UniquelyAt 1 in world 1 alone.
TEST(WorldFilterEvaluate, EachTypeAgainstTheWorlds) {
  const FilterCase cases[] = {
      {Type::Since, 2, {false, false, true, true}},
      {Type::Until, 1, {true, true, false, false}},
      {Type::UniquelyAt, 1, {false, true, false, false}},
  };
  zindle::DomainReloadHandler::OnRuntimeLoad();
  engine::Player player;
  auto* filter = engine::GameObject::Create("part")->AddComponent<WorldFilter>();
  for (const FilterCase& c : cases) {
    filter->_filterType = c.type;
    filter->_worldIndex = c.worldIndex;
    for (int world = 0; world < 4; ++world) {
      EXPECT_EQ(filter->Evaluate(world), c.expected[world]) << static_cast<int>(c.type) << " at world " << world;
    }
    // A negative world passes whatever the type is.
    EXPECT_TRUE(filter->Evaluate(-1));
  }
  // A value that matches no handled type throws for world 0, yet world -2 still returns true, so
  // the negative check has to come before the choice by type.
  filter->_filterType = static_cast<Type>(3);
  EXPECT_THROW(filter->Evaluate(0), std::out_of_range);
  EXPECT_TRUE(filter->Evaluate(-2));
}

class WorldFilterTest : public testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    index_ = engine::Resources::RegisterAsset("CurrentLevelIndex", std::make_unique<zindle::IntVariable>());
    levels_ = engine::Resources::RegisterAsset(
        "Levels", std::make_unique<zindle::LevelsList>(std::vector<zindle::LevelReference>{
                      {"a", "levels/a"}, {"b", "levels/b"}, {"c", "levels/c"}}));
  }

  // A part filtered Since 2, made when the campaign stands at the level index.
  engine::GameObject* PartAt(int levelIndex) {
    index_->SetValue(levelIndex);
    engine::GameObject* go = engine::GameObject::Create("part");
    auto* filter = go->AddComponent<WorldFilter>();
    filter->_filterType = Type::Since;
    filter->_worldIndex = 2;
    filter->_currentLevelIndex = index_;
    filter->_levels = levels_;
    // The fields are filled in after AddComponent, so the filter can act on them only once this
    // frame runs; activeSelf read before it would not show the outcome.
    player_.Step();
    return go;
  }

  engine::Player player_;
  zindle::IntVariable* index_ = nullptr;
  zindle::LevelsList* levels_ = nullptr;
};

TEST_F(WorldFilterTest, SinceTwoHidesThePartDuringTheFirstTwoCycles) {
  // Three authored levels: indices 0-2 are world 0, 3-5 world 1, 6-8 world 2.
  EXPECT_FALSE(PartAt(0)->activeSelf());
  // The world is the level index divided by the list's length, rounded down: 5 / 3 = 1 is below 2
  // and hides the part, 6 / 3 = 2 shows it, and 20 / 3 = 6 still does.
  EXPECT_FALSE(PartAt(5)->activeSelf());
  EXPECT_TRUE(PartAt(6)->activeSelf());
  EXPECT_TRUE(PartAt(20)->activeSelf());
}

TEST_F(WorldFilterTest, WithoutTheCampaignThePartStays) {
  engine::GameObject* go = engine::GameObject::Create("part");
  auto* filter = go->AddComponent<WorldFilter>();
  // UniquelyAt 5 would hide the part in world 0, so its staying active shows that missing assets
  // give world -1, not 0.
  filter->_filterType = Type::UniquelyAt;
  filter->_worldIndex = 5;
  player_.Step();
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(filter->CurrentWorld(), -1);
}

}  // namespace
