/*
 * Buttons that drive the game by hand while testing. The base class ties OnButtonClicked to a UI
 * button for as long as the component is enabled, and the subclasses fill in the action: moving
 * between levels or stages, or changing the time scale.
 */
#include "gameplay/debug/debug_buttons.h"

#include "gameplay/events/event_shot_result.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace zindle {

void DebugButton::Awake() {
  // A button assigned beforehand wins over the one on this object.
  if (!ButtonComponent) ButtonComponent = GetComponent<engine::Button>();
}

void DebugButton::OnEnable() {
  if (engine::Button* button = ButtonComponent.Get()) {
    button->onClick().Add({this, &DebugButton::OnButtonClicked});
    // Remembered so that OnDisable unsubscribes from this same button even if ButtonComponent has
    // changed meanwhile.
    _subscribed = button;
  }
}

void DebugButton::OnDisable() {
  if (engine::Button* button = _subscribed.Get()) button->onClick().Remove({this, &DebugButton::OnButtonClicked});
  _subscribed.Reset();
}

void DebugSkipLevel::OnButtonClicked() {
  if (!_levelManager) _levelManager = engine::FindObjectOfType<LevelManager>();
  if (LevelManager* manager = _levelManager.Get()) manager->ProceedToNextLevel();
}

void DebugSkipStage::OnButtonClicked() {
  LevelManager* manager = LevelManager::Instance();
  EventAggregator* bus = ZindleGame::EventAggregator();
  if (manager == nullptr || bus == nullptr || bus->IsDisposed()) return;
  // A missing variable does not stop the skip: the stage falls back to null and the indices to 0.
  Stage* stage = manager->CurrentStage() != nullptr ? manager->CurrentStage()->Value().Get() : nullptr;
  const int level = manager->CurrentLevelIndex() != nullptr ? manager->CurrentLevelIndex()->Value() : 0;
  const int index = manager->CurrentStageIndex() != nullptr ? manager->CurrentStageIndex()->Value() : 0;
  // Handlers waiting for a real shot result run too, such as a pending gift claim.
  bus->Trigger(EventShotResult(stage, level, index, true, true));
}

void DebugPrevStage::OnButtonClicked() {
  if (LevelManager* manager = LevelManager::Instance()) manager->GoToPrevStage();
}

void DebugSetTimeScale::OnButtonClicked() { engine::Time::SetTimeScale(TimeScale); }

}  // namespace zindle
