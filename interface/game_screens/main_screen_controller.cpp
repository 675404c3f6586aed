/*
 * Delays the main screen's set-up, after the base set-up, until the level manager is ready.
 */
#include "interface/game_screens/main_screen_controller.h"

#include "gameplay/level_manager/level_manager.h"
#include "platform/engine/log.h"

namespace zindle {

engine::Routine MainScreenController::InitializeScreen() {
  co_await BaseScreenController::InitializeScreen();
  while (true) {
    // Fetched again each step, since the manager may be destroyed during the wait.
    zindle::LevelManager* levels = LevelManager.Get();
    if (levels == nullptr) {
      engine::Log::Error("[MainScreenController] InitializeScreen() - No level manager to wait for");
      co_return;
    }
    if (levels->IsInitialized()) co_return;
    co_await engine::NextFrame{};
  }
}

}  // namespace zindle
