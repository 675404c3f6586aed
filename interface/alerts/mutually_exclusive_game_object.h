#pragma once
// A badge object that takes part in the game root's hint exclusion group: it asks to show through
// TrySetActive, and the group decides whether this badge or a better one (smaller priority) is
// the one switched on.
//
// A badge leaves the group when its component is disabled (its screen hidden) or destroyed, so a
// dead badge never keeps the others hidden; being switched off by the group itself is not such a
// disable.

#include "gameplay/root/i_mutually_exclusive_instance.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace zindle {

class MutuallyExclusiveGameObject : public engine::Behaviour, public IMutuallyExclusiveInstance {
 public:
  // ---- editor data ----
  // Smaller wins.
  int PriorityForMutex = 0;

  bool IsActiveMutex() const override;
  void SetActiveMutex(bool active) override;
  int GetPriorityForMutex() const override { return PriorityForMutex; }

  // Joins the group when showing is wanted and leaves it when not; asked again with the same
  // wish, it only makes sure an unwanted badge is off.
  void TrySetActive(bool active);
  bool IsMutexRegistered() const { return _isMutexRegistered; }

  void OnDisable() override;
  void OnDestroy() override;

 private:
  void LeaveGroup();

  bool _isMutexRegistered = false;
  // Set while this badge switches its own object, whose disable must not make it leave the group.
  bool _switching = false;
};

}  // namespace zindle
