/*
 * Gives particle systems with the same texture and the same two mode flags one shared material.
 * Refresh picks the slot, fills it on first need and assigns it; the storage in VisualContext
 * keeps ownership while renderers get plain pointers.
 */
#include "visuals/effects/particle_system_advanced.h"

#include <map>

#include "platform/engine/game_object.h"
#include "platform/engine/rendering/material_assets.h"
#include "visuals/framework/visual_context.h"

namespace zindle::visuals {

namespace {
// Keyed by texture id rather than address, so a freed texture's address cannot be mistaken for a
// new one.
struct ParticleMaterials {
  std::map<std::string, ParticleSystemAdvanced::MaterialStorage> DICTONARY;
};
}  // namespace

// An unknown texture gets an empty entry here. References into a std::map stay valid when others
// are added, so Refresh can keep a pointer to a slot.
ParticleSystemAdvanced::MaterialStorage& ParticleSystemAdvanced::StorageFor(const std::string& texture) {
  return VisualContext::Get().State<ParticleMaterials>().DICTONARY[texture];
}

void ParticleSystemAdvanced::Init() {
  // Looked up at each enable, so components added while this one was disabled are found.
  m_ParticleSystem = GetComponent<engine::ParticleSystem>();
  m_ParticleSystemUI = GetComponent<engine::UIParticleSystem>();
}

void ParticleSystemAdvanced::OnEnable() {
  Init();
  Refresh();
}

void ParticleSystemAdvanced::Refresh() {
  if (Texture.empty()) return;
  MaterialStorage& storage = StorageFor(Texture);
  MaterialPtr* slot = nullptr;
  const char* shader = nullptr;
  if (Colorize) {
    slot = BlendModeAdd ? &storage._ColorizeAdd : &storage._ColorizeNormal;
    shader = BlendModeAdd ? "DynamicMaterial/Tint/Additive" : "DynamicMaterial/Tint/Alpha";
  } else {
    slot = BlendModeAdd ? &storage._Add : &storage._Normal;
    shader = BlendModeAdd ? "DynamicMaterial/Tint/Additive" : "DynamicMaterial/Default/Alpha";
  }
  // Filled by the first user only. Later ones reuse it, so altering this material changes the look
  // of all that share it.
  if (!*slot) {
    *slot = engine::CreateMaterial(shader);
    (*slot)->SetMainTexture(Texture);
    if (Colorize && BlendModeAdd) {
      (*slot)->SetInt("MySrcMode", 5);
      (*slot)->SetInt("MyDstMode", 1);
    }
  }
  if (auto* renderer = GetComponent<engine::ParticleSystemRenderer>()) renderer->SetSharedMaterial(slot->get());
  if (m_ParticleSystemUI) m_ParticleSystemUI->SetMaterial(slot->get());
}

void ParticleSystemAdvanced::OnDisable() {
  // Only the renderer lets go; the material stays in the storage, and the next enable assigns it
  // again.
  if (auto* renderer = GetComponent<engine::ParticleSystemRenderer>()) renderer->SetSharedMaterial(nullptr);
}

void ParticleSystemAdvanced::Update() {
  // Removes the whole object, not just this component, once the system has no life left.
  if (AutoDestroy && m_ParticleSystem && !m_ParticleSystem->IsAlive()) engine::Destroy(GetGameObject());
}

void ParticleSystemAutoDestroy::Update() {
  // Needs no AutoDestroy flag: having this component is enough.
  if (ps && !ps->IsAlive()) engine::Destroy(GetGameObject());
}

}  // namespace zindle::visuals
