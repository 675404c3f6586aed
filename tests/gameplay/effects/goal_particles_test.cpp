// The goal burst: restarted from the start on every goal, or on its own stage's only.

#include "gameplay/effects/goal_particles.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"

namespace {

using namespace zindle;

class GoalParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    player = std::make_unique<engine::Player>();
    player->SetManualDelta(0.1f);
    engine::GameObject* go = engine::GameObject::Create("Burst");
    go->SetActive(false);
    auto* system = go->AddComponent<engine::ParticleSystem>();
    // Without this the burst could be playing before a goal, and isPlaying would prove nothing.
    system->main.playOnAwake = false;
    // Longer than the half second the first test runs, so the burst is still going when the second
    // goal comes.
    system->main.duration = 2.0f;
    burst = go->AddComponent<GoalParticles>();
    // Called by hand while the object is inactive and after the particle system is added. The
    // fixture does not otherwise set _particleSystem, which System reads.
    burst->Reset();
    go->SetActive(true);
    stage = engine::GameObject::Create("Stage")->AddComponent<Stage>();
    other = engine::GameObject::Create("Other")->AddComponent<Stage>();
  }
  void TearDown() override {
    player.reset();
    DomainReloadHandler::OnRuntimeLoad();
  }
  // The index is 0 for both stages, so a filter can tell them apart by the stage pointer alone.
  void Goal(Stage* on) { ZindleGame::EventAggregator()->Trigger(EventGoalScored(0, on)); }
  engine::ParticleSystem& System() { return *burst->_particleSystem; }

  std::unique_ptr<engine::Player> player;
  GoalParticles* burst = nullptr;
  Stage* stage = nullptr;
  Stage* other = nullptr;
};

TEST_F(GoalParticlesTest, WithoutAFilterEveryGoalRestartsTheBurstFromTheStart) {
  Goal(stage);
  EXPECT_TRUE(System().isPlaying());
  // Five frames of 0.1 s bring the burst to 0.5 s. The goal that follows must set it back to 0 at
  // once, with no frame in between.
  player->RunFrames(5);
  EXPECT_NEAR(System().time(), 0.5f, 1e-4f);
  Goal(other);
  EXPECT_TRUE(System().isPlaying());
  EXPECT_FLOAT_EQ(System().time(), 0.0f) << "stopped and played again from the start";
}

TEST_F(GoalParticlesTest, AFilterKeepsTheBurstToItsOwnStage) {
  // Set after the component woke, so it must be read when a goal arrives.
  burst->_filterByStage = stage;
  Goal(other);
  EXPECT_FALSE(System().isPlaying());
  Goal(stage);
  EXPECT_TRUE(System().isPlaying());
}

}  // namespace
