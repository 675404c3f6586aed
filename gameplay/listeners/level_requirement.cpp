/*
 * Compares the level manager's current level index with RequiredLevel, counting a missing manager
 * or index as not met.
 */
#include "gameplay/listeners/level_requirement.h"

#include "gameplay/level_manager/level_manager.h"

namespace zindle {

bool LevelRequirement::Evaluate() const {
  const LevelManager* manager = LevelManager::Instance();
  if (manager == nullptr) return false;
  const IntVariable* index = manager->CurrentLevelIndex();
  return index != nullptr && index->Value() >= RequiredLevel;
}

}  // namespace zindle
