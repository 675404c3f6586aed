/*
 * Holds the built-in check groups in one list, built on first use and kept for the whole run, so
 * references to its entries stay valid. The accessors pick entries by position.
 */
#include "meta/achievements/achievement_group.h"

namespace zindle::achievements {

const std::vector<AchievementGroup>& AchievementGroup::GetAll() {
  // Order matters: an entry inserted at index 2 would be returned by Global_1STimerGroup(). The
  // ids matter too, as achievements name their groups by these exact strings.
  static const std::vector<AchievementGroup> groups = {
      AchievementGroup("All"),
      AchievementGroup("AllLocked"),
      AchievementGroup("Global_1STimerGroup"),
      AchievementGroup("LevelEachFrameGroup"),
      AchievementGroup("Level15FramesGroup"),
      AchievementGroup("Level60FramesGroup"),
      AchievementGroup("LevelEndGroup"),
  };
  return groups;
}

const AchievementGroup& AchievementGroup::All() { return GetAll()[0]; }
const AchievementGroup& AchievementGroup::AllLocked() { return GetAll()[1]; }
const AchievementGroup& AchievementGroup::Global_1STimerGroup() { return GetAll()[2]; }
const AchievementGroup& AchievementGroup::LevelEachFrameGroup() { return GetAll()[3]; }
const AchievementGroup& AchievementGroup::Level15FramesGroup() { return GetAll()[4]; }
const AchievementGroup& AchievementGroup::Level60FramesGroup() { return GetAll()[5]; }
const AchievementGroup& AchievementGroup::LevelEndGroup() { return GetAll()[6]; }

}  // namespace zindle::achievements
