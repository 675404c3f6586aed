/*
 * Moves a toast towards world x = 0 on every late update and lets its animation run its life: the
 * animator's events arrive by function name and show the toast, hide it or hand it to
 * HintMessagesManager for recycling. The listener is added on enable and taken off on disable
 * under the same key of object and slot. Term, colour and layers are set from outside once the
 * toast has left its pool.
 */
#include "interface/hud/hint_message_controller.h"

#include <glm/common.hpp>

#include "interface/hud/hint_messages_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zindle {

namespace {

constexpr engine::SlotId kHintAnimationSlot = 1;

using AnimationEventHandler =
    engine::Event<engine::Animator*, const engine::AnimationEvent&, const engine::AnimatorStateInfo&, int>::Handler;

void SetLayerRecursively(engine::GameObject* object, int layer) {
  object->SetLayer(layer);
  for (engine::Transform* child : object->GetTransform()->children()) SetLayerRecursively(child->GetGameObject(), layer);
}

}  // namespace

void HintMessageController::OnEnable() {
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (animator == nullptr) return;
  animator->OnAnimationEvent().Add(AnimationEventHandler(
      this, kHintAnimationSlot,
      [this](engine::Animator*, const engine::AnimationEvent& e, const engine::AnimatorStateInfo&, int) {
        OnAnimationEvent(e);
      }));
  // Remembered so that OnDisable takes the handler off this very animator without looking the
  // component up again.
  _listenedAnimator = animator;
}

void HintMessageController::OnDisable() {
  if (engine::Animator* animator = _listenedAnimator.Get()) {
    animator->OnAnimationEvent().Remove(AnimationEventHandler::Key(this, kHintAnimationSlot));
  }
  _listenedAnimator.Reset();
}

void HintMessageController::LateUpdate() {
  engine::Transform* t = GetTransform();
  glm::vec3 p = t->position();
  // The step is a share of the way left, so it shrinks: with 0.1 an x of 100 becomes 90, then 81.
  // Y and z stay as they are.
  p.x = glm::mix(p.x, 0.0f, LerpToCenterParameter);
  t->SetPosition(p);
}

void HintMessageController::SetTerm(const std::string& term) {
  if (Localize* localize = MessageLocalize.Get()) localize->SetTerm(term);
}

void HintMessageController::SetColor(const glm::vec4& color) {
  if (engine::Text* text = MessageText.Get()) text->SetColor(color);
}

void HintMessageController::SetSortingLayer(int sortingLayerId, int layer) {
  SetLayerRecursively(GetGameObject(), layer);
  if (engine::Canvas* canvas = MessageCanvas.Get()) canvas->SetSortingLayerID(sortingLayerId);
}

void HintMessageController::Despawn() { HintMessagesManager::DespawnMessage(GetGameObject()); }

void HintMessageController::OnSpawned() { GetGameObject()->SetActive(true); }

void HintMessageController::OnDespawned() { GetGameObject()->SetActive(false); }

void HintMessageController::OnAnimationEvent(const engine::AnimationEvent& event) {
  // A function name that matches none of the three is ignored.
  if (event.functionName == "Despawn") {
    Despawn();
  } else if (event.functionName == "OnSpawned") {
    OnSpawned();
  } else if (event.functionName == "OnDespawned") {
    OnDespawned();
  }
}

}  // namespace zindle
