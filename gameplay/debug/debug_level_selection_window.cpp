/*
 * Pages through the levels in cycles and jumps to the one clicked. Enabling the window takes the
 * cycle from the level manager, and each page change goes through GoToCycle, which stores the
 * number, shows it and rebuilds the entries. A click travels from the entry's button through its
 * callback to OnButtonClicked, which moves the saved index and then lets the level manager
 * proceed.
 */
#include "gameplay/debug/debug_level_selection_window.h"

#include "gameplay/level_manager/level_manager.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace zindle {

// ---- DebugGoToLevel ----

void DebugGoToLevel::Initialize(int levelIndex, const std::string& levelName, std::function<void(int)> onClick) {
  _levelIndex = levelIndex;
  if (engine::Text* text = LevelNameDisplay.Get()) text->SetText(levelName);
  engine::Button* button = Button.Get();
  if (button == nullptr) return;
  // Dropping the earlier handlers first keeps a second Initialize from leaving the old index on
  // the button.
  button->onClick().Clear();
  button->onClick().Add({this, engine::SlotId{1}, [levelIndex, onClick = std::move(onClick)] {
                           if (onClick) onClick(levelIndex);
                         }});
}

// ---- DebugLevelSelectionWindow ----

void DebugLevelSelectionWindow::Start() {
  if (engine::Button* next = ButtonNextCycle.Get()) next->onClick().Add({this, &DebugLevelSelectionWindow::GoToNextCycle});
  if (engine::Button* prev = ButtonPrevCycle.Get()) prev->onClick().Add({this, &DebugLevelSelectionWindow::GoToPrevCycle});
}

void DebugLevelSelectionWindow::OnDestroy() {
  if (engine::Button* next = ButtonNextCycle.Get()) next->onClick().Remove({this, &DebugLevelSelectionWindow::GoToNextCycle});
  if (engine::Button* prev = ButtonPrevCycle.Get()) prev->onClick().Remove({this, &DebugLevelSelectionWindow::GoToPrevCycle});
}

void DebugLevelSelectionWindow::OnEnable() {
  RefreshCurrentCycle();
  GoToCycle(_currentCycle);
}

void DebugLevelSelectionWindow::RefreshCurrentCycle() {
  const LevelManager* manager = LevelManager::Instance();
  if (manager == nullptr || manager->CurrentLevelIndex() == nullptr) return;
  const int count = manager->LevelCount();
  // Whole division gives the cycle counted from 0: with 20 levels, index 45 gives cycle 2, shown
  // as 3. The test on count keeps an empty list from dividing by zero.
  _currentCycle = count > 0 ? manager->CurrentLevelIndex()->Value() / count : 0;
}

void DebugLevelSelectionWindow::GoToNextCycle() { GoToCycle(_currentCycle + 1); }

// Paging back stops at cycle 0, so the indices worked out from the cycle do not turn negative.
void DebugLevelSelectionWindow::GoToPrevCycle() { GoToCycle(std::max(0, _currentCycle - 1)); }

void DebugLevelSelectionWindow::GoToCycle(int num) {
  _currentCycle = num;
  if (engine::Text* text = CycleNumberDisplay.Get()) text->SetText(std::to_string(num + 1));
  RefreshLevelButtons();
}

void DebugLevelSelectionWindow::RefreshLevelButtons() {
  for (auto it = _spawnedInstances.rbegin(); it != _spawnedInstances.rend(); ++it) {
    // An entry that was already destroyed resolves to null and is passed over.
    if (DebugGoToLevel* entry = it->Get()) engine::Destroy(entry->GetGameObject());
  }
  _spawnedInstances.clear();
  LevelsList* levels = Levels.Get();
  const engine::Template* prefab = GoToLevelButtonPrefab.Get();
  if (levels == nullptr || prefab == nullptr) return;
  const int count = levels->Count();
  for (int i = 0; i < count; ++i) {
    // With 20 levels in the list, cycle 2 and i = 5 give index 45, labelled 46.
    const int index = i + _currentCycle * count;
    levels->GetLevel(index);  // prepares the cycle's order
    engine::GameObject* made = engine::Instantiate(prefab, Parent.Get());
    DebugGoToLevel* entry = made != nullptr ? made->GetComponent<DebugGoToLevel>() : nullptr;
    if (entry == nullptr) {
      engine::Log::Error("[DebugLevelSelectionWindow] the entry template carries no DebugGoToLevel");
      if (made != nullptr) engine::Destroy(made);
      return;
    }
    // The callback holds a Ref instead of a bare pointer, so a click that outlives the window
    // finds null and does nothing.
    engine::Ref<DebugLevelSelectionWindow> self(this);
    entry->Initialize(index, std::to_string(index + 1), [self](int levelIndex) {
      if (DebugLevelSelectionWindow* window = self.Get()) window->OnButtonClicked(levelIndex);
    });
    _spawnedInstances.emplace_back(entry);
  }
}

void DebugLevelSelectionWindow::OnButtonClicked(int levelIndex) {
  if (SaveData::IsLoaded()) {
    // One below the chosen index, because the step that follows moves on to the next level:
    // choosing 45 stores 44. This has to be written before ProceedToNextLevel is called.
    if (CampaignDataSO* campaign = SaveData::CampaignData()) campaign->SetCurrentCampaignLevelIndex(levelIndex - 1);
  }
  if (LevelManager* manager = LevelManager::Instance()) manager->ProceedToNextLevel();
  if (DoOnLevelSelected) DoOnLevelSelected();
}

}  // namespace zindle
