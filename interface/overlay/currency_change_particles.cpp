/*
 * Emits particles from one shared system along two paths: a displayed-amount change on the overlay
 * beside it, or a direct SpawnParticles call with a screen point. Both end in Emit, which refills
 * the kept _emitParams and plays the system. The overlay is looked up in Awake, so the
 * subscription made in OnShow depends on Awake having run first. _subscribedOverlay records where
 * the handler sits, which makes repeated shows and hides harmless.
 */
#include "interface/overlay/currency_change_particles.h"

#include <glm/vec3.hpp>

#include "core/game/a_game.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "view/windows/window_manager.h"

namespace zindle {

namespace {
using Handler = engine::Event<DynamicCurrencyOverlayItem*>::Handler;
}  // namespace

void CurrencyChangeParticles::Awake() {
  AViewBehaviour::Awake();
  _currencyOverlay = GetComponent<DynamicCurrencyOverlay>();
  _emitParams = {};
  // The system is stopped on waking, so particles come only from later Emit calls, which start it
  // again.
  if (engine::ParticleSystem* system = ParticleSystem.Get()) system->Stop();
  AGame::RegisterService<CurrencyChangeParticles>(this);
}

void CurrencyChangeParticles::OnDestroy() {
  AGame::UnregisterService<CurrencyChangeParticles>(this);
  AViewBehaviour::OnDestroy();
  // Hidden by the base destroy already, unless it never showed; either way nothing stays behind.
  OnHide();
}

void CurrencyChangeParticles::OnShow() {
  DynamicCurrencyOverlay* overlay = _currencyOverlay.Get();
  if (overlay == nullptr || _subscribedOverlay == overlay) return;
  // Takes the handler off any overlay recorded earlier before the new one is recorded; otherwise
  // that overlay would keep calling back with nothing left to remove it.
  OnHide();
  overlay->OnDisplayedCurrencyUpdatedEvent.Add(Handler(this, &CurrencyChangeParticles::HandleCurrencyUpdatedEvent));
  _subscribedOverlay = overlay;
}

void CurrencyChangeParticles::OnHide() {
  if (DynamicCurrencyOverlay* overlay = _subscribedOverlay.Get()) {
    overlay->OnDisplayedCurrencyUpdatedEvent.Remove(Handler(this, &CurrencyChangeParticles::HandleCurrencyUpdatedEvent));
  }
  _subscribedOverlay.Reset();
}

void CurrencyChangeParticles::HandleCurrencyUpdatedEvent(DynamicCurrencyOverlayItem* item) {
  if (item == nullptr) return;
  // The burst sits on the item's animation target, or on the item's own transform when it has
  // none.
  engine::Transform* target = item->AnimationTarget();
  if (target == nullptr) target = item->GetTransform();
  const GlobalCurrencyController* controller = item->CurrencyController.Get();
  const ABaseCurrencyDefinition* currency = controller != nullptr ? controller->CurrencyDefinition() : nullptr;
  Emit(target->position(), EmitCountPerChange, currency != nullptr ? &currency->TextColor : nullptr);
}

void CurrencyChangeParticles::SpawnParticles(glm::vec2 screenPosition, int count, const glm::vec4& colour) {
  WindowManager* windows = AGame::Service<WindowManager>();
  if (windows == nullptr) return;
  const engine::RectTransform* top = windows->TopUI.Get();
  const engine::Canvas* canvas = top != nullptr ? top->canvas() : nullptr;
  // The canvas plane distance serves as the depth for the camera conversion, and is 0 without a
  // canvas.
  const float distance = canvas != nullptr ? canvas->planeDistance() : 0.0f;
  const engine::Camera* camera = windows->RootCamera();
  // Without a camera the interface is an overlay, whose world space is the screen's pixels.
  const glm::vec3 world = camera != nullptr ? camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, distance})
                                            : glm::vec3(screenPosition.x, screenPosition.y, 0.0f);
  Emit(world, count, &colour);
}

void CurrencyChangeParticles::Emit(const glm::vec3& worldPosition, int count, const glm::vec4* colour) {
  engine::ParticleSystem* system = ParticleSystem.Get();
  if (system == nullptr || count <= 0) return;
  _emitParams.position = worldPosition;
  if (colour != nullptr) {
    _emitParams.startColor = *colour;
  } else {
    // _emitParams lives on between bursts, so without this reset an uncoloured burst would take
    // the tint of the one before it.
    _emitParams.startColor.reset();
  }
  _emitParams.applyShapeToPosition = true;
  system->Emit(_emitParams, count);
  system->Play();
}

}  // namespace zindle
