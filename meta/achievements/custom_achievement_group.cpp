/*
 * Checks this group by looking up the achievements service at each call and passing itself to it,
 * so no manager pointer is held between calls.
 */
#include "meta/achievements/custom_achievement_group.h"

#include "core/game/a_game.h"
#include "meta/achievements/a_achievements_manager.h"

namespace zindle::achievements {

int CustomAchievementGroup::Check() {
  AAchievementsManager* manager = AGame::Service<AAchievementsManager>();
  return manager != nullptr ? manager->CheckAchievements(*this) : 0;
}

}  // namespace zindle::achievements
