// The ball-only collision sound: an object sounds when the ball hits it, not when anything else
// does.

#include "gameplay/sound/sound_components.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/ball/ball_controller.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/physics/physics.h"

namespace {

using namespace zindle;

class BallHitSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    engine::Physics::ResetSettings();
    engine::AudioMixer::ResetShared();
    engine::AudioMixer::Shared().RegisterGroup("Cross_Bar_Hit", {});
    player = std::make_unique<engine::Player>();
    player->SetManualDelta(0.1f);
  }
  void TearDown() override {
    player.reset();
    DomainReloadHandler::OnRuntimeLoad();
    engine::AudioMixer::ResetShared();
  }

  // A crossbar at x with the ball-only sound, and something dropped on it.
  void DropOn(float x, bool ball) {
    engine::GameObject* bar = engine::GameObject::Create("Crossbar");
    bar->GetTransform()->SetPosition(glm::vec3(x, 0.0f, 0.0f));
    bar->AddComponent<engine::BoxCollider>();
    bar->AddComponent<PlaySoundOnCollisionWithBall>()->GroupName = "Cross_Bar_Hit";
    engine::GameObject* thing = engine::GameObject::Create(ball ? "Ball" : "Stone");
    thing->SetActive(false);
    thing->GetTransform()->SetPosition(glm::vec3(x, 1.5f, 0.0f));
    thing->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    thing->AddComponent<engine::Rigidbody>();
    // A bare controller: no stage, no shot; it only marks the body as the ball.
    if (ball) thing->AddComponent<BallController>()->SetEnabled(false);
    thing->SetActive(true);
  }
  int Hits() const {
    int n = 0;
    for (const std::string& g : engine::AudioMixer::Shared().PlayedGroups()) n += g == "Cross_Bar_Hit";
    return n;
  }

  std::unique_ptr<engine::Player> player;
};

TEST_F(BallHitSoundTest, OnlyTheBallHittingTheObjectSounds) {
  DropOn(0.0f, false);
  player->RunFrames(10);
  EXPECT_EQ(Hits(), 0);
  DropOn(5.0f, true);
  player->RunFrames(10);
  EXPECT_EQ(Hits(), 1);
}

}  // namespace
