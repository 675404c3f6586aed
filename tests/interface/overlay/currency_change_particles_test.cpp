/*
 * Checks the particle bursts that accompany currency changes in the overlay. A pocket's new
 * display value reaches the particles through the overlay's update event, and they burst at that
 * currency's item in its colour. A second path spawns particles at a screen point and needs a
 * window manager with a camera. The fixture turns off steady emission, so each particle counted
 * comes from a burst.
 */
#include <vector>

#include "core/game/a_game.h"
#include "interface/overlay/currency_change_particles.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/ui/canvas.h"
#include "tests/interface/overlay/overlay_test_support.h"
#include "view/windows/window_manager.h"

namespace overlay_test {
namespace {

class CurrencyChangeParticlesTest : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    MakeOverlay(false);
    engine::GameObject* go = overlay->GetGameObject();
    // Kept inactive while the parts are added, so the particle component wakes only after its
    // system has been assigned.
    go->SetActive(false);
    // It would start playing with its object, were it not stopped.
    system = go->AddComponent<engine::ParticleSystem>();
    // World space lets the tests compare particle positions directly with world positions of items
    // and of the camera's plane.
    system->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    system->emission.rateOverTime = 0.0f;
    particles = go->AddComponent<zindle::CurrencyChangeParticles>();
    particles->ParticleSystem = system;
    go->SetActive(true);
    dyn->OnShowView(nullptr);
  }

  std::vector<engine::Particle> Live() const {
    std::vector<engine::Particle> out;
    system->GetParticles(out);
    return out;
  }

  engine::ParticleSystem* system = nullptr;
  zindle::CurrencyChangeParticles* particles = nullptr;
};

TEST_F(CurrencyChangeParticlesTest, BurstsAtTheItemInTheCurrencysColourWhenItsAmountChanges) {
  EXPECT_TRUE(system->isStopped()) << "stopped when it wakes";
  EXPECT_EQ(zindle::AGame::Service<zindle::CurrencyChangeParticles>(), particles);
  Item* item = RequestCoins();
  Until(item, State::Visible);
  // The item's arrival must not burst by itself; only the change below may.
  ASSERT_EQ(system->particleCount(), 0);
  coinsPocket->SetDisplayValue(coinsPocket->DisplayValue() + 1.0);
  const std::vector<engine::Particle> live = Live();
  // Three is the count per change before the test sets its own.
  ASSERT_EQ(live.size(), 3u);
  for (const engine::Particle& p : live) {
    EXPECT_NEAR(glm::distance(p.position, item->AnimationTarget()->position()), 0.0f, 1e-4f);
    EXPECT_EQ(p.startColor, coins->TextColor);
  }
  EXPECT_TRUE(system->isPlaying());

  particles->EmitCountPerChange = 5;
  gemsPocket->SetDisplayValue(8);
  EXPECT_EQ(system->particleCount(), 3) << "gems has no item yet";
  dyn->SetWindowCurrencies(zindle::CurrencyDefinitionList{gems});
  gemsPocket->SetDisplayValue(9);
  // The three from coins plus five for gems. The earlier gems change added nothing, having no item
  // to burst at.
  EXPECT_EQ(system->particleCount(), 8);
}

TEST_F(CurrencyChangeParticlesTest, ListensOnlyWhileShownAndLeavesTheServiceWhenGone) {
  Item* item = RequestCoins();
  Until(item, State::Visible);
  // Hiding must drop the subscription, not just the drawing, so this change leaves the count at
  // zero.
  particles->SetForceHidden(true);
  coinsPocket->SetDisplayValue(coinsPocket->DisplayValue() + 1.0);
  EXPECT_EQ(system->particleCount(), 0);
  particles->SetForceHidden(false);
  coinsPocket->SetDisplayValue(coinsPocket->DisplayValue() + 1.0);
  EXPECT_EQ(system->particleCount(), 3);
  // Still one listener after hiding and showing again, so the subscription was not doubled.
  EXPECT_EQ(dyn->OnDisplayedCurrencyUpdatedEvent.Count(), 1);
  engine::DestroyImmediate(particles);
  EXPECT_EQ(dyn->OnDisplayedCurrencyUpdatedEvent.Count(), 0);
  EXPECT_EQ(zindle::AGame::Service<zindle::CurrencyChangeParticles>(), nullptr);
  // Changes the amount once more with the component destroyed; a leftover subscription would call
  // into a dead object.
  coinsPocket->SetDisplayValue(coinsPocket->DisplayValue() + 1.0);
}

TEST_F(CurrencyChangeParticlesTest, SpawnsAtAScreenPointOnTheTopLayersPlane) {
  particles->SpawnParticles({10.0f, 20.0f}, 2, {0.0f, 1.0f, 0.0f, 1.0f});
  EXPECT_EQ(system->particleCount(), 0) << "no window manager, nowhere to spawn";

  engine::GameObject* go = engine::GameObject::Create("Windows");
  go->SetActive(false);
  auto* camera = go->AddComponent<engine::Camera>();
  go->GetTransform()->SetPosition({0.0f, 0.0f, -50.0f});
  auto* windows = go->AddComponent<zindle::WindowManager>();
  windows->RegInGlobalManager = true;
  windows->MoveUnderGlobalManager = false;
  windows->TopUI = engine::RectTransform::Create("TopUI", go->GetTransform());
  auto* canvas = windows->TopUI->GetGameObject()->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(10.0f);
  windows->MainUI = engine::RectTransform::Create("MainUI", go->GetTransform());
  windows->BottomUI = engine::RectTransform::Create("BottomUI", go->GetTransform());
  go->SetActive(true);
  Frames(1);
  // The spawn point depends on this camera, so the test stops here if the manager did not pick it
  // up.
  ASSERT_EQ(windows->RootCamera(), camera);

  const glm::vec4 green{0.0f, 1.0f, 0.0f, 1.0f};
  particles->SpawnParticles({10.0f, 20.0f}, 2, green);
  const std::vector<engine::Particle> live = Live();
  ASSERT_EQ(live.size(), 2u);
  // The third value is the distance from the camera and must equal the canvas plane distance of 10
  // set above.
  const glm::vec3 expected = camera->ScreenToWorldPoint({10.0f, 20.0f, 10.0f});
  EXPECT_NEAR(glm::distance(live[0].position, expected), 0.0f, 1e-3f);
  EXPECT_EQ(live[0].startColor, green);
  EXPECT_TRUE(system->isPlaying());
}

}  // namespace
}  // namespace overlay_test
