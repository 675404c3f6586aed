// The authored levels: every file reads, and every level builds its stages with a goal.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "content/game_content.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/characters/emote_figure_kind.h"
#include "gameplay/ball/goal_kind.h"
#include "gameplay/collectables/collectable_kinds.h"
#include "gameplay/levels/level.h"
#include "gameplay/levels/level_loader.h"
#include "gameplay/levels/levels_list.h"
#include "gameplay/levels/stage.h"
#include "gameplay/obstacles/obstacle_kinds.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"
#include "platform/physics/physics.h"
#include "platform/serialization/serializer.h"

namespace {

// Builds each level of the authored list the way the game would, from its template, and checks its
// shape. SetUp starts a player and then registers the obstacle, figure, collectable and goal
// kinds, so these are in place before the test instantiates a template. The test walks the list
// with one level in the scene at a time, and TearDown clears the shared engine state again.
class AuthoredLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    player = std::make_unique<engine::Player>();
    zindle::RegisterObstacleKinds();
    zindle::RegisterEmoteFigureKind();
    zindle::RegisterCollectableKinds();
    zindle::RegisterGoalKind();
  }
  void TearDown() override {
    // The player is destroyed first, while the type registry and the physics settings it ran with
    // are still in place.
    player.reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::json::TypeRegistry::Reset();
    engine::Physics::ResetSettings();
  }

  std::unique_ptr<engine::Player> player;
};

TEST_F(AuthoredLevelsTest, EveryLevelReadsAndBuildsItsStagesWithAGoal) {
  const auto list = zindle::LevelLoader::LoadLevelsList(std::filesystem::path(zindle::content::ContentDirectory()) /
                                                        "levels" / "levels.json");
  ASSERT_GE(list->Count(), 8);
  int bonus = 0;
  for (int i = 0; i < list->Count(); ++i) {
    // Adds the level's GUID to a failure message inside this pass, since the assertions themselves
    // don't say which level broke.
    SCOPED_TRACE(list->Item(i).AssetGUID);
    engine::GameObject* root = engine::Instantiate(list->Item(i).TemplatePath);
    ASSERT_NE(root, nullptr);
    auto* level = root->GetComponent<zindle::Level>();
    ASSERT_NE(level, nullptr);
    if (level->IsBonusLevel) ++bonus;
    ASSERT_GE(level->Stages.size(), 1u);
    ASSERT_LE(level->Stages.size(), 5u);
    for (const auto& stage : level->Stages) {
      // This has to be fatal, because the next line dereferences the stage.
      ASSERT_NE(stage.Get(), nullptr);
      EXPECT_NE(stage->GoalTransform(), nullptr);
    }
    // Removes the level before the next one is built, so neither level nor its stages may be used
    // past this point.
    engine::DestroyImmediate(root);
  }
  EXPECT_GE(bonus, 1);
}

}  // namespace
