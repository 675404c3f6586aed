/*
 * Raises a record's flag by urgency or returns it to NoChange, storing the new value before
 * listeners are told the old one.
 */
#include "core/saving/a_save_object_dirty.h"
#include "core/saving/dirty_flag.h"

namespace zindle {

void ASaveObjectDirty::SetDirty(DirtyFlag flag) {
  const DirtyFlag previous = DirtyFlagValue();
  // With WithinOneSecond (3) pending, Manual (1) stops here while Immediate (5) passes.
  if (static_cast<int>(previous) >= static_cast<int>(flag)) return;
  SetDirtyFlagValue(flag);
  OnDirtyChangeEvent.Invoke(this, previous);
}

void ASaveObjectDirty::ClearDirty() {
  const DirtyFlag previous = DirtyFlagValue();
  if (previous == DirtyFlag::NoChange) return;
  SetDirtyFlagValue(DirtyFlag::NoChange);
  OnDirtyChangeEvent.Invoke(this, previous);
}

}  // namespace zindle
