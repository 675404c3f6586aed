// The goal shake: every goal but the last stage's shakes the camera once.

#include "gameplay/effects/goal_camera_shake.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"

namespace {

using namespace zindle;

class GoalCameraShakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    player = std::make_unique<engine::Player>();
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    camera->AddComponent<engine::CameraShake>();
    goalShake = camera->AddComponent<GoalCameraShake>();
    // Called by hand, after the CameraShake is on the object. The fixture does not otherwise set
    // _cameraShake, which Shakes reads.
    goalShake->Reset();
  }
  void TearDown() override {
    player.reset();
    DomainReloadHandler::OnRuntimeLoad();
  }

  void MakeManager() {
    engine::GameObject* go = engine::GameObject::Create("LevelManager");
    // Inactive until the count is linked and the component is disabled, so the manager does not
    // wake half set up.
    go->SetActive(false);
    go->AddComponent<LevelManager>()->_currentStageCount = &stageCount;
    go->GetComponent<LevelManager>()->SetEnabled(false);  // its shared state only
    go->SetActive(true);
  }
  int Shakes() const { return goalShake->_cameraShake->shakeCount(); }
  // The stage pointer is null, as these tests decide by index alone.
  void Goal(int stageIndex) { ZindleGame::EventAggregator()->Trigger(EventGoalScored(stageIndex, nullptr)); }

  std::unique_ptr<engine::Player> player;
  GoalCameraShake* goalShake = nullptr;
  IntVariable stageCount{"CurrentStageCount", 3};
};

TEST_F(GoalCameraShakeTest, EveryGoalButTheLastStagesShakesOnce) {
  MakeManager();
  for (const int stage : {0, 1}) {
    Goal(stage);
    EXPECT_EQ(Shakes(), stage + 1) << stage;
  }
  // With three stages the last index is 3 - 1 = 2, so the count stays at the two shakes from
  // before.
  Goal(2);
  EXPECT_EQ(Shakes(), 2) << "the celebration camera takes the last goal";
  // The count is changed after the goals above, so this also shows that it is read when a goal
  // comes in and not kept from earlier.
  stageCount.SetValue(1);
  Goal(0);
  EXPECT_EQ(Shakes(), 2) << "a one-stage level's goal is its last";
}

TEST_F(GoalCameraShakeTest, WithoutALevelManagerOrWhileDisabledNothingShakes) {
  Goal(0);
  EXPECT_EQ(Shakes(), 0);
  // The manager comes after the shake component and after a first goal, yet the last goal of this
  // test finds it.
  MakeManager();
  goalShake->SetEnabled(false);
  Goal(0);
  EXPECT_EQ(Shakes(), 0);
  goalShake->SetEnabled(true);
  Goal(0);
  // One shake and not two: the goal scored while disabled is not made up for later.
  EXPECT_EQ(Shakes(), 1);
}

}  // namespace
