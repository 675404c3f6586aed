/*
 * Names the flags and saving times as text, and moves a record's dirty flag: SetDirty only raises
 * it, ClearDirty drops it to NoChange.
 */
#include "core/saving/save_object.h"

namespace zindle {

const char* ToString(DirtyFlag flag) {
  switch (flag) {
    case DirtyFlag::NoChange: return "NoChange";
    case DirtyFlag::Manual: return "Manual";
    case DirtyFlag::OnApplicationPause: return "OnApplicationPause";
    case DirtyFlag::WithinOneSecond: return "WithinOneSecond";
    case DirtyFlag::OnEndOfFrame: return "OnEndOfFrame";
    case DirtyFlag::Immediate: return "Immediate";
  }
  return "?";
}

const char* ToString(SavingTime time) {
  switch (time) {
    case SavingTime::None: return "None";
    case SavingTime::ApplicationPaused: return "ApplicationPaused";
    case SavingTime::OneSecond: return "OneSecond";
    case SavingTime::EndOfFrame: return "EndOfFrame";
  }
  return "?";
}

void ASaveObjectDirty::SetDirty(DirtyFlag flag) {
  const DirtyFlag previous = DirtyFlagValue();
  // With WithinOneSecond (3) pending, OnEndOfFrame (4) passes but Manual (1) stops here.
  if (static_cast<int>(previous) >= static_cast<int>(flag)) return;
  // Stored before the event, since the storage's listener reads the new flag from the record and
  // gets only the previous one as an argument.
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
