/*
 * Passes the achievement states between callers and one storage object made at construction.
 * States() gives out a copy, so changing it leaves the stored list alone until it is handed to
 * Save.
 */
#include "meta/achievements/achievement_state_utils.h"

#include <utility>

#include "core/saving/storage_settings.h"

namespace zindle::achievements {

AchievementStateUtils::AchievementStateUtils()
    : _storage(std::make_unique<JSDataStorage<AchievementStatesSO>>(
          kStorageId, StorageSettings::Current()->KeyWord(kStorageId), false)) {}

std::vector<AchievementState> AchievementStateUtils::States() const {
  const std::optional<std::vector<AchievementState>>& states = _storage->Data()->States;
  return states ? *states : std::vector<AchievementState>{};
}

bool AchievementStateUtils::Save(std::vector<AchievementState> states) {
  // The list is replaced, not merged: a state left out of the argument is dropped.
  _storage->Data()->States = std::move(states);
  return _storage->Save();
}

}  // namespace zindle::achievements
