#pragma once
// The head-up display's level line: the current and next level numbers and one dot per stage of
// the level being played. It follows the level manager's shared variables while it is shown, and
// a goal plays the done animation of the scored stage's dot at once, before the stage index moves
// on.
//
// Dots are made from the template as a level needs more of them and are never removed; a level
// with fewer stages only deactivates the rest. End always stays after the last dot.

#include <vector>

#include "core/variables/a_variable.h"
#include "interface/hud/stage_state_display.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/transform.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class EventGoalScored;

class LevelProgressDisplay : public AViewBehaviour {
 public:
  // ---- editor data ----
  engine::Ref<engine::Text> CurrentLevelNumber;
  engine::Ref<engine::Text> NextLevelNumber;
  engine::Ref<engine::Transform> End;
  // May start with dots placed in the editor.
  std::vector<engine::Ref<StageStateDisplay>> StageDisplays;
  // Carries a StageStateDisplay.
  engine::Ref<engine::Template> StageDisplayPrefab;
  engine::Ref<AVariable<int>> _currentStageIndex;
  engine::Ref<AVariable<int>> _currentLevelIndex;
  engine::Ref<AVariable<int>> _currentStageCount;

  void OnShow() override;
  void OnHide() override;

  // Shown one-based, with at least two digits.
  void UpdateLevelNumbers(const int& levelIndex);
  void UpdateStageCount(const int& count);
  void UpdateStageStates(const int& currentStage);
  void OnGoalScored(EventGoalScored& e);
};

}  // namespace zindle
