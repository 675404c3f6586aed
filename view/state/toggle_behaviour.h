#pragma once
// A toggleable that enables its target component while on.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "view/state/a_toggleable_behaviour.h"

namespace zindle {

class ToggleBehaviour : public AToggleableBehaviour {
 public:
  void UpdateState() override;
  engine::Ref<engine::Behaviour> TargetBehaviour;
};

}  // namespace zindle
