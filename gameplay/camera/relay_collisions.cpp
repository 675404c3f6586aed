/*
 * Hands on a compound part's collision by calling the target's own handler directly, with the
 * collision data unchanged.
 */
#include "gameplay/camera/relay_collisions.h"

#include "platform/engine/game_object.h"

namespace zindle {

void RelayCollisions::OnCollisionEnter(const engine::Collision& collision) {
  engine::Behaviour* target = _target.Get();
  if (target == nullptr || !target->GetGameObject()->activeInHierarchy()) return;
  target->OnCollisionEnter(collision);
}

}  // namespace zindle
