#pragma once
// One toast: a short message spawned where a button was pressed that drifts towards the middle of
// the screen while its own animation plays, and goes back to the toast pool when that animation
// ends (an animation event named "Despawn" on the toast's animator; "OnSpawned" and "OnDespawned"
// show and hide the toast).

#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/canvas.h"
#include "view/loc/localize.h"

namespace zindle {

class HintMessageController : public engine::Behaviour {
 public:
  // ---- editor data ----
  engine::Ref<Localize> MessageLocalize;
  engine::Ref<engine::Text> MessageText;
  // The toast's own canvas.
  engine::Ref<engine::Canvas> MessageCanvas;
  // The part of the remaining way to the middle covered each frame.
  float LerpToCenterParameter = 0.1f;

  void SetTerm(const std::string& term);
  void SetColor(const glm::vec4& color);
  // The toast and everything under it take the layer; its canvas draws in the sorting layer.
  void SetSortingLayer(int sortingLayerId, int layer);
  // Back to the pool.
  void Despawn();
  void OnSpawned();
  void OnDespawned();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void OnAnimationEvent(const engine::AnimationEvent& event);

  engine::Ref<engine::Animator> _listenedAnimator;
};

}  // namespace zindle
