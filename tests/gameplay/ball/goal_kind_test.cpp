// The "Goal" kind of the level files: a goal with its trigger, handed to its stage.

#include "gameplay/ball/goal_kind.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/ball/goal.h"
#include "gameplay/levels/level.h"
#include "gameplay/levels/level_loader.h"
#include "gameplay/levels/stage.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"
#include "platform/physics/physics.h"
#include "platform/serialization/serializer.h"

namespace {

using namespace zindle;

// Feeds level text holding a single goal through the level loader, then checks either the objects
// built from it or the error it raises. The fixture registers the goal kind before a test and
// resets the type registry after it, so the "$type" written in the text is known to the parser.
// ParseLevel turns the text into data, RegisterLevel turns the data into a template, and
// instantiating that gives the stage to inspect.
class GoalKindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    engine::Physics::ResetSettings();
    player = std::make_unique<engine::Player>();
    RegisterGoalKind();
  }
  void TearDown() override {
    // The player ends first, while the static state that was set up before it is still in place.
    player.reset();
    DomainReloadHandler::OnRuntimeLoad();
    engine::json::TypeRegistry::Reset();
    engine::Physics::ResetSettings();
  }

  // The argument must be one complete JSON object: it becomes the only element of "Objects", and
  // the closing brackets follow it directly.
  static std::string Level(const std::string& goal) {
    return R"({"guid": "goal-1", "name": "Goals", "Stages": [{"name": "Stage 1",
      "BoundingVolume": {"center": {"x": 0, "y": 0, "z": 0}, "size": {"x": 40, "y": 20, "z": 40}},
      "Objects": [)" +
           goal + "]}]}";
  }

  std::unique_ptr<engine::Player> player;
};

TEST_F(GoalKindTest, AGoalFromALevelFileIsTheStagesGoalWithATriggerOfThatStage) {
  const std::string text = Level(R"({"$type": "Goal", "name": "goal", "transform": {"position": {"x": 0, "y": 1, "z": 10}},
    "TriggerSize": {"x": 4, "y": 2, "z": 1}})");
  auto data = std::make_shared<const LevelData>(LevelLoader::ParseLevel(text, "goals.json"));
  engine::GameObject* root = engine::Instantiate(LevelLoader::RegisterLevel(data, "goals.json").TemplatePath);
  ASSERT_NE(root, nullptr);
  Stage* stage = root->GetComponentInChildren<Stage>();
  ASSERT_NE(stage, nullptr);
  Goal* goal = stage->GetGoal();
  ASSERT_NE(goal, nullptr);
  ASSERT_TRUE(goal->GoalTrigger);
  EXPECT_TRUE(goal->GoalTrigger->isTrigger());
  EXPECT_EQ(goal->GoalTrigger->size(), glm::vec3(4.0f, 2.0f, 1.0f));
  auto* trigger = goal->GoalTrigger->GetComponent<GoalTrigger>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->ParentStage.Get(), stage);
}

TEST_F(GoalKindTest, ATriggerThatIsNoPositiveBoxIsRefusedNamingTheFile) {
  // One size is zero and the other negative, both on x alone, so a single bad side is enough to
  // refuse the box.
  for (const char* size : {R"({"x": 0, "y": 2, "z": 1})", R"({"x": -1, "y": 2, "z": 1})"}) {
    const std::string text = Level(std::string(R"({"$type": "Goal", "name": "goal", "TriggerSize": )") + size + "}");
    try {
      LevelLoader::ParseLevel(text, "goals.json");
      // Reached only when parsing did not throw; the printed size tells which input got through.
      ADD_FAILURE() << size;
    } catch (const std::exception& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("goals.json")) << size;
      EXPECT_THAT(e.what(), ::testing::HasSubstr("TriggerSize")) << size;
    }
  }
}

}  // namespace
