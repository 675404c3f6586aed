#pragma once
// The group in which at most one member is shown at a time: of the registered members the one
// with the smallest priority is active, every other is switched off. The game root owns the one
// the feature hints share, for the whole run.
//
// Members are held by weak handle: a member destroyed without unregistering (its screen unloaded)
// is dropped at the next evaluation instead of winning for ever. Equal priorities keep their
// registration order, so the outcome does not depend on the sort.
//
// An engine object only for its liveness: the root's service entry reads empty once it is freed.

#include <vector>

#include "gameplay/root/i_mutually_exclusive_instance.h"
#include "platform/engine/object.h"

namespace zindle {

class MutualExclusionGroup : public engine::Object {
 public:
  MutualExclusionGroup() : engine::Object("MutualExclusionGroup") {}

  // Appends the instance (no duplicate check), then evaluates.
  void RegisterView(IMutuallyExclusiveInstance* instance);
  // Switches the instance off when it is on, removes its first entry, then evaluates. An
  // instance that was never registered is only switched off.
  void UnregisterView(IMutuallyExclusiveInstance* instance);
  // Drops dead members; the first by priority is switched on, the others off.
  void UpdateVisibility();

  // The live members in their present order.
  std::vector<IMutuallyExclusiveInstance*> RegisteredInstances() const;

 private:
  std::vector<engine::Ref<IMutuallyExclusiveInstance>> _registeredInstances;
};

}  // namespace zindle
