/*
 * Keeps the level numbers and the row of stage dots in step with three shared variables while the
 * view is shown. Showing registers one update method per variable and a goal handler on the event
 * bus; hiding takes the same ones off again. The count decides how many dots exist and are active,
 * the stage index decides what each dot shows, and a goal marks its own dot without waiting for
 * the index.
 */
#include "interface/hud/level_progress_display.h"

#include <cstdint>
#include <cstddef>

#include "core/variables/numeric_format.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace zindle {

namespace {

using IntCallback = AVariable<int>::Callback;

// Registering and unregistering both build their handler here, so that the one taken off equals
// the one put on.
EventHandler<EventGoalScored> GoalHandler(LevelProgressDisplay* self) {
  return EventHandler<EventGoalScored>::Bind<&LevelProgressDisplay::OnGoalScored>(self);
}

}  // namespace

void LevelProgressDisplay::OnShow() {
  if (AVariable<int>* level = _currentLevelIndex.Get()) {
    level->RegisterAutoUpdate(IntCallback(this, &LevelProgressDisplay::UpdateLevelNumbers));
  }
  // The count goes before the stage index because UpdateStageStates can only mark dots that
  // UpdateStageCount has already made.
  if (AVariable<int>* count = _currentStageCount.Get()) {
    count->RegisterAutoUpdate(IntCallback(this, &LevelProgressDisplay::UpdateStageCount));
  }
  if (AVariable<int>* stage = _currentStageIndex.Get()) {
    stage->RegisterAutoUpdate(IntCallback(this, &LevelProgressDisplay::UpdateStageStates));
  }
  EventAggregator* bus = ZindleGame::LiveEventAggregator();
  if (bus != nullptr) bus->Register<EventGoalScored>(GoalHandler(this), HandlerPriority::Normal);
}

void LevelProgressDisplay::OnHide() {
  if (AVariable<int>* level = _currentLevelIndex.Get()) {
    level->UnregisterAutoUpdate(IntCallback(this, &LevelProgressDisplay::UpdateLevelNumbers));
  }
  if (AVariable<int>* count = _currentStageCount.Get()) {
    count->UnregisterAutoUpdate(IntCallback(this, &LevelProgressDisplay::UpdateStageCount));
  }
  if (AVariable<int>* stage = _currentStageIndex.Get()) {
    stage->UnregisterAutoUpdate(IntCallback(this, &LevelProgressDisplay::UpdateStageStates));
  }
  // A bus already disposed (the game shutting down) holds no handlers any more.
  EventAggregator* bus = ZindleGame::LiveEventAggregator();
  if (bus != nullptr) bus->Unregister<EventGoalScored>(GoalHandler(this));
}

// Index 0 shows 01 and 02, index 8 shows 09 and 10.
void LevelProgressDisplay::UpdateLevelNumbers(const int& levelIndex) {
  // 64-bit, so the last level index still shows its successors.
  const std::int64_t index = levelIndex;
  if (engine::Text* current = CurrentLevelNumber.Get()) current->SetText(NumericFormat::Format(index + 1, "00"));
  if (engine::Text* next = NextLevelNumber.Get()) next->SetText(NumericFormat::Format(index + 2, "00"));
}

// With three dots and a count of 5, two more are made; a later count of 2 keeps all five and
// switches the last three off. Which state a dot shows is left to UpdateStageStates.
void LevelProgressDisplay::UpdateStageCount(const int& count) {
  const engine::Template* prefab = StageDisplayPrefab.Get();
  // Compared as signed numbers: against an unsigned size a negative count would turn huge and the
  // loop would go on making dots.
  while (static_cast<std::int64_t>(StageDisplays.size()) < count) {
    if (prefab == nullptr) {
      engine::Log::Error("[LevelProgressDisplay] UpdateStageCount() - no stage dot template to make more dots from");
      break;
    }
    engine::GameObject* made = engine::Instantiate(prefab, GetTransform());
    auto* dot = made->GetComponent<StageStateDisplay>();
    if (dot == nullptr) {
      // A template without a dot would make objects for ever.
      engine::Log::Error("[LevelProgressDisplay] UpdateStageCount() - the stage dot template carries no StageStateDisplay");
      engine::Destroy(made);
      break;
    }
    StageDisplays.emplace_back(dot);
  }
  // Done once after the loop, so that no dot made above comes after End.
  if (engine::Transform* end = End.Get()) end->SetAsLastSibling();
  for (std::size_t i = 0; i < StageDisplays.size(); ++i) {
    if (StageStateDisplay* dot = StageDisplays[i].Get()) {
      dot->GetGameObject()->SetActive(static_cast<std::int64_t>(i) < count);
    }
  }
}

// For stage 2 of five, dots 0 and 1 are done, dot 2 is current, and dots 3 and 4 are still to
// come. An index past the last dot marks them all done. Inactive dots are set as well.
void LevelProgressDisplay::UpdateStageStates(const int& currentStage) {
  for (std::size_t i = 0; i < StageDisplays.size(); ++i) {
    StageStateDisplay* dot = StageDisplays[i].Get();
    if (dot == nullptr) continue;
    const auto index = static_cast<std::int64_t>(i);
    if (index < currentStage) {
      dot->SetState(StageState::Done);
    } else if (index == currentStage) {
      dot->SetState(StageState::CurrentStage);
    } else {
      dot->SetState(StageState::Default);
    }
  }
}

// The sign is tested before the cast, since -1 as an unsigned size would be enormous.
void LevelProgressDisplay::OnGoalScored(EventGoalScored& e) {
  // A negative index names no dot either.
  if (e.StageIndex < 0 || static_cast<std::size_t>(e.StageIndex) >= StageDisplays.size()) return;
  if (StageStateDisplay* dot = StageDisplays[static_cast<std::size_t>(e.StageIndex)].Get()) dot->PlayDoneAnim();
}

}  // namespace zindle
