#pragma once
// A toggleable that sets a list of switch records and of other toggleables.

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "view/state/a_toggleable_behaviour.h"
#include "view/state/togglable.h"

namespace zindle {

class ToggleList : public AToggleableBehaviour {
 public:
  void UpdateState() override;

  std::string ToggleID;
  std::vector<Togglable> Toggles;
  std::vector<engine::Ref<AToggleableBehaviour>> ToggleableBehaviours;
};

}  // namespace zindle
