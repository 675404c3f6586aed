#pragma once
// A toggleable that shows one object while on and another while off.

#include "platform/engine/object.h"
#include "view/state/a_toggleable_behaviour.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace zindle {

class ToggleGameObject : public AToggleableBehaviour {
 public:
  void UpdateState() override;
  engine::Ref<engine::GameObject> OnGameObject;
  engine::Ref<engine::GameObject> OffGameObject;
};

}  // namespace zindle
