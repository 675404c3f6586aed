/*
 * Unlocks an achievement by marking it unlocked first and taking that back at the first
 * requirement that does not hold; requirements after that one are not tested in the same pass.
 */
#include "meta/achievements/a_achievement_base.h"

namespace zindle::achievements {

bool AAchievementBase::CheckUnlocked(bool deepCheck) {
  if (!Unlocked()) {
    SetUnlocked(true);
    for (const std::unique_ptr<ARequirement>& requirement : GetRequirements()) {
      const bool holds = requirement != nullptr && (deepCheck ? requirement->CheckUnlocked(true) : requirement->Unlocked());
      if (!holds) {
        SetUnlocked(false);
        break;
      }
    }
  }
  if (Unlocked()) SetJustUnlockedFlag(true);
  return Unlocked();
}

}  // namespace zindle::achievements
