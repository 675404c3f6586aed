#include "visuals/motion/star_animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/time.h"

namespace {

using zindle::visuals::StarAnimation;

class StarAnimationTest : public testing::Test {
 protected:
  StarAnimationTest() {
    player.SetManualDelta(0.1f);
    engine::GameObject* go = engine::GameObject::Create("stars");
    go->SetActive(false);
    stars = go->AddComponent<StarAnimation>();
    for (int i = 0; i < 3; ++i) {
      auto* r = engine::GameObject::Create("star", go->GetTransform())->AddComponent<engine::SpriteRenderer>();
      r->SetSharedMaterial(material.get());
      renderers.push_back(r);
      stars->sprites.emplace_back(r);
    }
    stars->_StartDelay = 0.25f;
    go->SetActive(true);
  }
  // Frames whose step reveals something after the delay, as the frame numbers they happen at.
  std::vector<int> RevealFrames(int frames) {
    std::vector<int> out;
    int shown = 0;
    for (int f = 1; f <= frames; ++f) {
      player.Step();
      int now = 0;
      for (auto* r : renderers) now += r->Enabled() ? 1 : 0;
      if (now != shown) out.push_back(f);
      shown = now;
    }
    return out;
  }

  engine::Player player;
  std::unique_ptr<engine::Shader> shader = std::make_unique<engine::Shader>("Sprites/Default");
  std::unique_ptr<engine::Material> material = std::make_unique<engine::Material>(shader.get());
  StarAnimation* stars = nullptr;
  std::vector<engine::SpriteRenderer*> renderers;
};

TEST_F(StarAnimationTest, StarsAreRevealedSpeedPlusOneFramesApartAfterTheScaledDelay) {
  for (auto* r : renderers) EXPECT_FALSE(r->Enabled());
  // The delay of 0.25 s ends in frame 3; the first reveal waits speed (5) frames more.
  EXPECT_EQ(RevealFrames(20), (std::vector<int>{8, 14, 20}));
  // The shared material is left alone: the stars' colours go to their own instances.
  EXPECT_EQ(material->color(), glm::vec4(0.0f));
}

TEST_F(StarAnimationTest, TheDelayStandsStillWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0.0f);
  EXPECT_TRUE(RevealFrames(20).empty());
}

TEST_F(StarAnimationTest, ARevealedStarSettlesHalfWayToOneEachFrame) {
  RevealFrames(8);
  // Revealed at 2.5, then settled once in the same frame.
  EXPECT_FLOAT_EQ(renderers[0]->material()->color().a, 1.75f);
  player.Step();
  EXPECT_FLOAT_EQ(renderers[0]->material()->color().a, 1.375f);
}

TEST_F(StarAnimationTest, ThePulsePeaksAtItsTenthFrame) {
  stars->_StartDelay = -1.0f;
  stars->Show();
  // The first star's pulse starts after 30 counted frames; pulse frame 10 is 40 frames later.
  player.RunFrames(41);
  EXPECT_NEAR(renderers[0]->GetTransform()->localScale().x, 1.25f, 1e-4f);
  EXPECT_FLOAT_EQ(renderers[0]->GetTransform()->localScale().z, 0.0f);
  EXPECT_NEAR(renderers[0]->material()->color().a, 2.0f, 1e-3f);
  // The second star is 10 frames behind.
  EXPECT_NEAR(renderers[1]->GetTransform()->localScale().x, 1.0f, 1e-4f);
  player.RunFrames(10);
  EXPECT_NEAR(renderers[1]->GetTransform()->localScale().x, 1.25f, 1e-4f);
  EXPECT_EQ(stars->delayTimes[0].currentDelay, 100 - 0);
}

TEST_F(StarAnimationTest, HideDisablesEveryStarAndStopsTheAnimation) {
  RevealFrames(15);
  stars->Hide();
  for (auto* r : renderers) EXPECT_FALSE(r->Enabled());
  EXPECT_TRUE(RevealFrames(30).empty());
}

}  // namespace
