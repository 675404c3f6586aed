#pragma once
// A toggleable that writes its state into an animator.

#include <string>

#include "platform/engine/object.h"
#include "view/state/a_toggleable_behaviour.h"

namespace engine {
class Animator;
}  // namespace engine

namespace zindle {

class ToggleAnimator : public AToggleableBehaviour {
 public:
  // Off to on with RestartAnimWhenTurnedOn also plays StateName.
  void SetState(bool state) override;
  void UpdateState() override;

  engine::Ref<engine::Animator> TargetAnimator;
  bool RestartAnimWhenTurnedOn = false;
  std::string StateName;
};

}  // namespace zindle
