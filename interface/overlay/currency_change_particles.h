#pragma once
// A burst of particles at an overlay item each time its shown amount changes, tinted with the
// currency's text colour. Lives on the dynamic overlay's object and is registered as a service
// under its own type, so that others can spawn the same burst at a screen point.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "interface/overlay/dynamic_currency_overlay.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/particle_system.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class CurrencyChangeParticles : public AViewBehaviour {
 public:
  engine::Ref<engine::ParticleSystem> ParticleSystem;
  int EmitCountPerChange = 3;

  void HandleCurrencyUpdatedEvent(DynamicCurrencyOverlayItem* item);
  // The screen point is taken to the top interface layer's plane through the window root camera.
  void SpawnParticles(glm::vec2 screenPosition, int count, const glm::vec4& colour);

  void Awake() override;
  void OnDestroy() override;

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void Emit(const glm::vec3& worldPosition, int count, const glm::vec4* colour);

  engine::Ref<DynamicCurrencyOverlay> _currencyOverlay;
  engine::ParticleSystem::EmitParams _emitParams;
  // The overlay the handler was added to, so that it comes off that one.
  engine::Ref<DynamicCurrencyOverlay> _subscribedOverlay;
};

}  // namespace zindle
