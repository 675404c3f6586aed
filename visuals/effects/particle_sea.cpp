/*
 * Drives a square grid of particles from a noise field. Setup emits them and fixes the grid size;
 * after that OnUpdate lays out the moving, coloured surface, while CreateParticles lays out a
 * still one. Both do nothing before Setup has succeeded, and both hand the whole array back to the
 * particle system.
 */
#include "visuals/effects/particle_sea.h"

#include <cmath>

#include "platform/engine/noise.h"

namespace zindle::visuals {

namespace {
// The particle's start colour is 8 bits a channel.
glm::vec4 ToColor32(const glm::vec4& c) {
  // Clamps to 0..1 and rounds to the nearest of 256 levels: 0.5 becomes 128 / 255. A NaN fails the
  // first comparison and becomes 0.
  glm::vec4 out;
  for (int i = 0; i < 4; ++i) {
    const float v = c[i] > 0.0f ? (c[i] < 1.0f ? c[i] : 1.0f) : 0.0f;
    out[i] = std::round(v * 255.0f) / 255.0f;
  }
  return out;
}
}  // namespace

void ParticleSea::Setup() {
  engine::ParticleSystem* ps = ParticleSystem_.Get();
  if (ps == nullptr) return;
  m_resolution = seaResolution > 0 ? seaResolution : 0;
  const int count = m_resolution * m_resolution;
  particlesArray.assign(static_cast<std::size_t>(count), engine::Particle{});
  // The limit is raised before emitting, so it leaves room for the full grid: a resolution of 25
  // needs 625.
  ps->main.maxParticles = count;
  ps->Emit(count);
  ps->GetParticles(particlesArray);
  // Brings the array back to the grid size whatever the read left, since Lay indexes all of it.
  particlesArray.resize(static_cast<std::size_t>(count));
  m_initialised = true;
}

void ParticleSea::Lay(bool animated) {
  // The still layout samples from noise origin zero and leaves the particles' colours alone.
  const float originX = animated ? perlinNoiseAnimX : 0.0f;
  const float originY = animated ? perlinNoiseAnimY : 0.0f;
  for (int i = 0; i < m_resolution; ++i) {
    for (int j = 0; j < m_resolution; ++j) {
      engine::Particle& p = particlesArray[static_cast<std::size_t>(i * m_resolution + j)];
      const float n = engine::Noise::Perlin(originX + noiseScale * static_cast<float>(i),
                                            originY + noiseScale * static_cast<float>(j));
      // (n x height) / height is n itself, and stays a number at height 0.
      if (animated) p.startColor = ToColor32(colorGradient.Evaluate(n));
      // At the default spacing of 0.25, i = 2 and j = 3 give x 0.5 and z 0.75. The noise sets only
      // the height.
      p.position = {spacing * static_cast<float>(i), n * heightScale, spacing * static_cast<float>(j)};
    }
  }
}

void ParticleSea::OnUpdate() {
  engine::ParticleSystem* ps = ParticleSystem_.Get();
  if (!m_initialised || ps == nullptr) return;
  Lay(true);
  // Advanced after the layout, so the first frame shows the starting origin.
  perlinNoiseAnimX += 0.01f;
  perlinNoiseAnimY += 0.01f;
  ps->SetParticles(particlesArray, static_cast<int>(particlesArray.size()));
}

void ParticleSea::CreateParticles() {
  engine::ParticleSystem* ps = ParticleSystem_.Get();
  if (!m_initialised || ps == nullptr) return;
  Lay(false);
  ps->SetParticles(particlesArray, static_cast<int>(particlesArray.size()));
}

engine::Tween ParticleSea::DOPlay(bool start, float noise, float height, float duration) {
  engine::Tween noiseTween =
      engine::Tweens::To([this] { return noiseScale; }, [this](float v) { noiseScale = v; }, start ? noise : 0.0f,
                         duration);
  noiseTween.SetTarget(this);
  engine::Tweens::To([this] { return heightScale; }, [this](float v) { heightScale = v; }, start ? height : 0.0f,
                     duration)
      .SetTarget(this);
  // Only this tween is handed back; the height tween runs beside it for the same duration.
  return noiseTween;
}

void ParticleSea::OnDestroy() {
  UpdateInEditorCore::OnDestroy();
  // Both tweens of DOPlay write into this object through captured pointers, so they must end with
  // it. Their shared target lets one call stop them.
  engine::Tweens::Kill(this);
}

}  // namespace zindle::visuals
