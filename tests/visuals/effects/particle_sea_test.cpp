/*
 * Checks the grid that ParticleSea writes into a particle system. The noise is replaced by a plain
 * slope, so heights and colours can be worked out by hand. One test reads them back over two
 * frames, and the other tweens the sea flat.
 */
#include "visuals/effects/particle_sea.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/noise.h"
#include "tests/support/visual_materials_fixture.h"

namespace {

using zindle::visuals::ParticleSea;

class ParticleSeaTest : public visualstest::VisualMaterialsTest {
 protected:
  ParticleSeaTest() {
    // A plane that rises with x: exact values to read back.
    engine::Noise::SetPerlin([](float x, float) { return x; });
    go = engine::GameObject::Create("sea");
    go->SetActive(false);
    system = go->AddComponent<engine::ParticleSystem>();
    system->main.playOnAwake = false;
    // A long life and no speed keep particles from dying or drifting during a test.
    system->main.startLifetime = 100.0f;
    system->main.startSpeed = 0.0f;
    sea = go->AddComponent<ParticleSea>();
    sea->ParticleSystem_ = system;
    sea->seaResolution = 3;
    sea->colorGradient = engine::Gradient({{glm::vec3(0), 0.0f}, {glm::vec3(1), 1.0f}}, {{1.0f, 0.0f}});
    go->SetActive(true);
  }
  engine::GameObject* go;
  engine::ParticleSystem* system;
  ParticleSea* sea;
};

TEST_F(ParticleSeaTest, TheParticlesFormAGridOnTheNoiseSurface) {
  Frames(1);
  EXPECT_EQ(system->main.maxParticles, 9);
  std::vector<engine::Particle> ps;
  ASSERT_EQ(system->GetParticles(ps), 9);
  // Row i = 2, column j = 1, first update: noise at 0.01 + 0.2 x 2.
  const engine::Particle& p = ps[2 * 3 + 1];
  EXPECT_FLOAT_EQ(p.position.x, 0.5f);
  EXPECT_FLOAT_EQ(p.position.z, 0.25f);
  EXPECT_NEAR(p.position.y, 0.41f * 3.0f, 1e-5f);
  // The colour is held in 8-bit steps: 0.41 x 255 = 104.55, rounded to 105, gives about 0.4118.
  EXPECT_NEAR(p.startColor.r, std::round(0.41f * 255.0f) / 255.0f, 1e-6f);
  Frames(1);
  system->GetParticles(ps);
  // The noise moves on by 0.01 per update, from 0.41 to 0.42.
  EXPECT_NEAR(ps[2 * 3 + 1].position.y, 0.42f * 3.0f, 1e-5f);
}

TEST_F(ParticleSeaTest, PlayingItDownFlattensTheSurfaceWithoutNaN) {
  Frames(1);
  engine::Tween t = sea->DOPlay(false, 1.0f, 5.0f, 0.25f);
  Frames(3);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(sea->noiseScale, 0.0f);
  EXPECT_FLOAT_EQ(sea->heightScale, 0.0f);
  // One more frame, so that the particles are written with both scales already at 0.
  Frames(1);
  std::vector<engine::Particle> ps;
  system->GetParticles(ps);
  for (const auto& p : ps) {
    EXPECT_FLOAT_EQ(p.position.y, 0.0f);
    EXPECT_FALSE(std::isnan(p.startColor.r));
  }
}

}  // namespace
