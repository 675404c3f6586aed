#include "interface/game_screens/screen_controller_extended.h"

#include "core/game/agame.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/root/zindle_game.h"
#include "meta/game_windows/window_extensions.h"
#include "platform/engine/log.h"
#include "view/screens/screen_manager.h"

namespace zindle {

void ScreenControllerExtended::OnScreenFocusChange(bool hasFocus) {
  BaseScreenController::OnScreenFocusChange(hasFocus);
  if (!hasFocus) return;
  if (WindowExtensions* extensions = AGame::Service<WindowExtensions>()) {
    extensions->SetRequiredCurrencies(OverlayCurrencies);
  }
}

void ScreenControllerExtended::HandleBackKeyPress() {
  if (!ChangeScreenOnBackKey) return;
  if (ScreenManager* screens = ZindleGame::ScreenMgr()) screens->ChangeScreen(TargetScreen, {});
}

engine::Routine MainScreenController::InitializeScreen() {
  co_await BaseScreenController::InitializeScreen();
  while (true) {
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
