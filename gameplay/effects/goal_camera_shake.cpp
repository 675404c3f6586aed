/*
 * Compares the stage index of each goal event with the level manager's stage count to decide
 * whether to shake.
 */
#include "gameplay/effects/goal_camera_shake.h"

#include "gameplay/level_manager/level_manager.h"

namespace zindle {

void GoalCameraShake::Reset() { _cameraShake = GetComponent<engine::CameraShake>(); }

void GoalCameraShake::OnEventTriggered(EventGoalScored& evt) {
  const LevelManager* manager = LevelManager::Instance();
  const IntVariable* count = manager != nullptr ? manager->CurrentStageCount() : nullptr;
  // With three stages, goals at index 0 and 1 shake; index 2 returns.
  if (count == nullptr || evt.StageIndex >= count->Value() - 1) return;
  if (engine::CameraShake* shake = _cameraShake.Get()) shake->ShakeOnce();
}

}  // namespace zindle
