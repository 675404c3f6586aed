/*
 * Compares priorities with < and > instead of subtracting, which could overflow int for far-apart
 * values.
 */
#include "view/loc/loc_universal_translation.h"

namespace zindle {

int LocUniversalTranslation::CompareTo(const IPriorityItem* other) const {
  if (other == nullptr) return 0;
  const int theirs = other->ItemPriority();
  return Priority < theirs ? -1 : (Priority > theirs ? 1 : 0);
}

}  // namespace zindle
