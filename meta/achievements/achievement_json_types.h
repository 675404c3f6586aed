#pragma once
// The "$type" names of the framework's achievement kinds: "ach_lvld" for LeveledAchievement
// (declared as AAchievement). Requirement kinds are the game's own to register under
// ARequirement. Registering again is harmless.

namespace zindle::achievements {

void RegisterAchievementJsonTypes();

}  // namespace zindle::achievements
