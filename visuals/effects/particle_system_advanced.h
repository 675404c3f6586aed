#pragma once
// A particle system's material chosen by texture, tinting and additive blending, and shared by
// every system with the same texture and flags (one set of four per texture id, kept for the run).
// Optionally destroys its object once the system has died out.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/ui/ui_particle_system.h"
#include "visuals/shading/shared_material.h"

namespace zindle::visuals {

class ParticleSystemAdvanced : public engine::Behaviour {
 public:
  struct MaterialStorage {
    MaterialPtr _Normal, _Add, _ColorizeAdd, _ColorizeNormal;
  };

  // The original's `_AutoDestroy`, `_BlendModeAdd`, `_Colorize`, `_Texture`.
  bool AutoDestroy = true;
  bool BlendModeAdd = false;
  bool Colorize = true;
  std::string Texture;

  void Init();
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The shared materials of a texture id (made on first use).
  static MaterialStorage& StorageFor(const std::string& texture);

 private:
  engine::Ref<engine::ParticleSystem> m_ParticleSystem;
  engine::Ref<engine::UIParticleSystem> m_ParticleSystemUI;
};

// Destroys its object once its particle system has died out.
class ParticleSystemAutoDestroy : public engine::Behaviour {
 public:
  void Start() override { ps = GetComponent<engine::ParticleSystem>(); }
  void Update() override;

 private:
  engine::Ref<engine::ParticleSystem> ps;
};

}  // namespace zindle::visuals
