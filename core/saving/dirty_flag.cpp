/*
 * Maps the two save-timing enums to their enumerator names as string literals, which the caller
 * must not free.
 */
#include "core/saving/dirty_flag.h"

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
  // Reached for a value outside the enumerators, such as 9 cast to DirtyFlag; an added enumerator
  // needs its own case or it ends here too.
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

}  // namespace zindle
