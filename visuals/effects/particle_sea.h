#pragma once
// The particles of a particle system laid out as a square grid and moved as a rolling noise
// surface, coloured by a gradient of the noise value. The origin in noise space moves a fixed
// step per update (not per second), as the original does.

#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/tween/gradient.h"
#include "platform/tween/tween.h"
#include "visuals/framework/update_in_editor_core.h"

namespace zindle::visuals {

class ParticleSea : public UpdateInEditorCore {
 public:
  // The original's `_ParticleSystem`.
  engine::Ref<engine::ParticleSystem> ParticleSystem_;
  int seaResolution = 25;
  float spacing = 0.25f;
  float noiseScale = 0.2f;
  float heightScale = 3.0f;
  engine::Gradient colorGradient;
  float perlinNoiseAnimX = 0.01f;
  float perlinNoiseAnimY = 0.01f;

  // Builds the grid; the array keeps the size it had then (a later resolution is ignored).
  void Setup();
  void CreateParticles();
  // Tweens noiseScale and heightScale to the values (both to 0 when start is false); answers
  // the noiseScale tween.
  engine::Tween DOPlay(bool start, float noise, float height, float duration);

  void Start() override { Setup(); }
  void OnUpdate() override;
  void OnDestroy() override;

  const std::vector<engine::Particle>& particles() const { return particlesArray; }

 private:
  void Lay(bool animated);

  std::vector<engine::Particle> particlesArray;
  int m_resolution = 0;
  bool m_initialised = false;
};

}  // namespace zindle::visuals
