#pragma once
// A toggleable that passes its state on to a list of other toggleables.

#include <vector>

#include "platform/engine/object.h"
#include "view/state/a_toggleable_behaviour.h"

namespace zindle {

class ToggleItems : public AToggleableBehaviour {
 public:
  void UpdateState() override;
  // Writes State of the item at that index (nothing for a bad index or a missing item).
  virtual void SetToggleableAt(int index, bool state);

  std::vector<engine::Ref<AToggleableBehaviour>> Items;
};

}  // namespace zindle
