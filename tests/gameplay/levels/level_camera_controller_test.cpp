// The level camera's moves: at once, between stages, away and in around a level change, and
// closing in on a moving transform.

#include "gameplay/levels/level_camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/tween/tween.h"

namespace {

using zindle::LevelCameraController;
using zindle::Stage;

constexpr float kFrame = 0.05f;

class LevelCameraTest : public testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::TweenManager::Reset();
    player_.SetManualDelta(kFrame);
    camera_ = engine::GameObject::Create("rig")->GetTransform();
    controller_ = engine::GameObject::Create("levels")->AddComponent<LevelCameraController>();
    controller_->LevelCamera = camera_;
  }
  void TearDown() override { engine::TweenManager::Reset(); }

  // A stage whose camera place is at `place` turned by `yaw`, shooting along the ball origin's
  // forward (turned by `shotYaw`).
  Stage* MakeStage(const glm::vec3& place, float yaw, float shotYaw) {
    engine::GameObject* go = engine::GameObject::Create("stage");
    auto* stage = go->AddComponent<Stage>();
    engine::GameObject* cam = engine::GameObject::Create("CameraPosition", go->GetTransform());
    cam->GetTransform()->SetPositionAndRotation(place, engine::Euler(0.0f, yaw, 0.0f));
    engine::GameObject* ball = engine::GameObject::Create("BallOrigin", go->GetTransform());
    ball->GetTransform()->SetRotation(engine::Euler(0.0f, shotYaw, 0.0f));
    stage->CameraPosition = cam->GetTransform();
    stage->BallOrigin = ball->GetTransform();
    return stage;
  }

  void Frames(int n) { player_.RunFrames(n); }

  static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
  }

  engine::Player player_;
  engine::Transform* camera_ = nullptr;
  LevelCameraController* controller_ = nullptr;
};

TEST_F(LevelCameraTest, GoingToAStageImmediatelyPlacesTheCameraAtOnce) {
  Stage* stage = MakeStage({1.0f, 2.0f, 3.0f}, 30.0f, 0.0f);
  controller_->GoToStageImmediately(stage);
  ExpectNear(camera_->position(), {1.0f, 2.0f, 3.0f});
  EXPECT_NEAR(camera_->eulerAngles().y, 30.0f, 1e-3f);
  EXPECT_EQ(controller_->CurrentStage(), stage);
}

TEST_F(LevelCameraTest, StageToStageUsesTheDefaultEaseOutQuadratic) {
  Stage* stage = MakeStage({0.0f, 0.0f, 10.0f}, 90.0f, 0.0f);
  controller_->TweenCameraToStage(stage);
  Frames(5);  // half of 0.5 s: out-quadratic has covered 1 - 0.5^2
  ExpectNear(camera_->position(), {0.0f, 0.0f, 7.5f});
  Frames(5);
  ExpectNear(camera_->position(), {0.0f, 0.0f, 10.0f}, 1e-5f);
  EXPECT_NEAR(camera_->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(controller_->CurrentStage(), stage);
}

TEST_F(LevelCameraTest, AwayAndInRunAlongTheShootingDirection) {
  // The stage shoots along +x (ball origin turned 90 degrees).
  Stage* stage = MakeStage({0.0f, 2.0f, -5.0f}, 0.0f, 90.0f);
  controller_->GoToStageImmediately(stage);

  controller_->TweenCameraAway(1.0f);
  Frames(10);  // half: in-cubic has covered 0.5^3 of the 100
  ExpectNear(camera_->position(), {12.5f, 2.0f, -5.0f});
  Frames(10);
  ExpectNear(camera_->position(), {100.0f, 2.0f, -5.0f}, 1e-3f);

  Stage* next = MakeStage({0.0f, 1.0f, 50.0f}, 45.0f, 0.0f);
  controller_->TweenCameraIn(next, 1.0f);
  // Placed behind the new stage at once, turned as its camera place.
  ExpectNear(camera_->position(), {0.0f, 1.0f, -50.0f});
  EXPECT_NEAR(camera_->eulerAngles().y, 45.0f, 1e-3f);
  Frames(10);  // half: out-cubic has covered 1 - 0.5^3
  ExpectNear(camera_->position(), {0.0f, 1.0f, 37.5f});
  Frames(10);
  ExpectNear(camera_->position(), {0.0f, 1.0f, 50.0f}, 1e-3f);
  EXPECT_EQ(controller_->CurrentStage(), next);
}

TEST_F(LevelCameraTest, ANewMoveStopsTheRunningOne) {
  Stage* first = MakeStage({0.0f, 0.0f, 10.0f}, 0.0f, 0.0f);
  Stage* second = MakeStage({-10.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
  controller_->TweenCameraToStage(first);
  Frames(3);
  const glm::vec3 midway = camera_->position();
  controller_->TweenCameraToStage(second);
  Frames(20);
  ExpectNear(camera_->position(), {-10.0f, 0.0f, 0.0f}, 1e-5f);
  EXPECT_GT(midway.z, 0.0f);
  EXPECT_FALSE(engine::Tweens::IsTweening(camera_));
}

TEST_F(LevelCameraTest, ClosingInOnATransformFollowsItUntilTheEnd) {
  engine::Transform* target = engine::GameObject::Create("target")->GetTransform();
  target->SetPosition({0.0f, 0.0f, 10.0f});
  controller_->TweenCameraToTransform(target, 1.0f);
  Frames(10);  // the approach: 0.5 s
  ExpectNear(camera_->position(), {0.0f, 0.0f, 10.0f}, 1e-4f);

  // Within the follow time the camera keeps on the moving target.
  for (int i = 1; i <= 10; ++i) {
    target->SetPosition({static_cast<float>(i), 0.0f, 10.0f});
    Frames(1);
    ExpectNear(camera_->position(), {static_cast<float>(i), 0.0f, 10.0f}, 1e-4f);
  }
  // After it (1 s of following) the sequence is over and the camera stays.
  Frames(11);
  EXPECT_FALSE(engine::Tweens::IsTweening(camera_));
  const glm::vec3 last = camera_->position();
  target->SetPosition({50.0f, 0.0f, 10.0f});
  Frames(3);
  ExpectNear(camera_->position(), last, 1e-6f);
}

TEST_F(LevelCameraTest, ADestroyedTargetEndsTheFollowingWhereItWas) {
  engine::GameObject* target = engine::GameObject::Create("target");
  target->GetTransform()->SetPosition({0.0f, 0.0f, 10.0f});
  controller_->TweenCameraToTransform(target->GetTransform(), 1.0f);
  Frames(4);
  engine::Destroy(target);
  Frames(1);
  const glm::vec3 left = camera_->position();
  Frames(30);
  ExpectNear(camera_->position(), left, 1e-6f);
}

}  // namespace
