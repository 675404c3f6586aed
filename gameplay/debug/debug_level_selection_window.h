#pragma once
// The level selection of the debug tools: one entry per authored level of a cycle, numbered as the
// campaign counts (index + 1), with buttons to page through the cycles. Choosing an entry goes to
// that level through the level manager's next-level step; it needs the loaded save data.

#include <functional>
#include <string>
#include <vector>

#include "gameplay/levels/levels_list.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace zindle {

// One entry of the list.
class DebugGoToLevel : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::Text> LevelNameDisplay;

  // Shows the name; the button's click, and nothing else, calls onClick(levelIndex).
  void Initialize(int levelIndex, const std::string& levelName, std::function<void(int)> onClick);
  int LevelIndex() const { return _levelIndex; }

 private:
  int _levelIndex = 0;
};

class DebugLevelSelectionWindow : public engine::Behaviour {
 public:
  // ---- editor data ----
  // A template whose root carries a DebugGoToLevel.
  engine::Ref<engine::Template> GoToLevelButtonPrefab;
  engine::Ref<engine::Transform> Parent;
  engine::Ref<LevelsList> Levels;
  engine::Ref<engine::Button> ButtonNextCycle;
  engine::Ref<engine::Button> ButtonPrevCycle;
  engine::Ref<engine::Text> CycleNumberDisplay;
  // Called after a level was chosen (the window closes itself, for one).
  std::function<void()> DoOnLevelSelected;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void GoToCycle(int num);
  void GoToNextCycle();
  void GoToPrevCycle();
  // The cycle of the level manager's current level.
  void RefreshCurrentCycle();
  void RefreshLevelButtons();
  void OnButtonClicked(int levelIndex);

  int CurrentCycle() const { return _currentCycle; }
  const std::vector<engine::Ref<DebugGoToLevel>>& SpawnedInstances() const { return _spawnedInstances; }

 private:
  std::vector<engine::Ref<DebugGoToLevel>> _spawnedInstances;
  int _currentCycle = 0;
};

}  // namespace zindle
