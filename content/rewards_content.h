#pragma once
// The game's rewards: the reward presets of rewards/reward_presets.json (the default reward, the
// gift box, the duplicate reimbursement), the level rewards of rewards/level_rewards.json, and the
// rewards and gifts managers that the global data hands out.

#include "core/reload/global_data.h"

namespace zindle::content {

inline constexpr const char* kFallbackRewardPreset = "Rewards/Fallback";
inline constexpr const char* kGiftRewardPreset = "Rewards/Gift";
inline constexpr const char* kDuplicateReimbursementPreset = "Rewards/DuplicateReimbursement";

// Registers the presets and both managers and lists the managers in `global` (before it is
// registered itself). A file that cannot be read, or a preset that is not there, throws
// std::runtime_error naming the file. Part of RegisterGameContent.
void RegisterRewardAssets(GlobalData& global);

}  // namespace zindle::content
