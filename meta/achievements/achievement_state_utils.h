#pragma once
// The achievement states' file: "_ach.dat" in the engine's JSON form, locked with the key word the
// storage settings give "_ach", loaded as the utility is made. A file that cannot be read is set
// aside as the storages do, and no state is restored.

#include <memory>
#include <vector>

#include "core/saving/js_data_storage.h"
#include "meta/achievements/achievement_states_so.h"

namespace zindle::achievements {

class AchievementStateUtils {
 public:
  static constexpr const char* kStorageId = "_ach";

  AchievementStateUtils();

  // The saved states; empty when none were saved.
  std::vector<AchievementState> States() const;
  // Replaces the saved states and writes the file; false when it could not be written.
  bool Save(std::vector<AchievementState> states);

  JSDataStorage<AchievementStatesSO>& Storage() { return *_storage; }

 private:
  std::unique_ptr<JSDataStorage<AchievementStatesSO>> _storage;
};

}  // namespace zindle::achievements
