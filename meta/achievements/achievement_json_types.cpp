/*
 * Links the type name in saved JSON to LeveledAchievement, so call it before reading achievements
 * stored under that name.
 */
#include "meta/achievements/achievement_json_types.h"

#include "meta/achievements/leveled_achievement.h"
#include "platform/serialization/serializer.h"

namespace zindle::achievements {

void RegisterAchievementJsonTypes() {
  engine::json::TypeRegistry::Register<LeveledAchievement, AAchievement>("ach_lvld");
}

}  // namespace zindle::achievements
