#pragma once
// Put on the parts of a compound obstacle: a collision with the part is handed to the obstacle as
// if its own collider had been hit, while the obstacle's object is active in the hierarchy.
// Without a target collisions are ignored.
//
// The target is the obstacle component; it is held as a behaviour so that this low-level relay does
// not depend on the obstacle's class. Stage set-up and the bounce assist look through it.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace zindle {

class RelayCollisions : public engine::Behaviour {
 public:
  engine::Behaviour* Target() const { return _target.Get(); }

  void OnCollisionEnter(const engine::Collision& collision) override;

  // Editor data: the obstacle that receives the collisions.
  engine::Ref<engine::Behaviour> _target;
};

}  // namespace zindle
