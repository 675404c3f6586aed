/*
 * Applies the screen's overlay currencies on gaining focus and its optional screen change on the
 * back key.
 */
#include "interface/game_screens/screen_controller_extended.h"

#include "core/game/a_game.h"
#include "gameplay/root/zindle_game.h"
#include "meta/game_windows/window_extensions.h"
#include "view/screens/screen_manager.h"

namespace zindle {

void ScreenControllerExtended::OnScreenFocusChange(bool hasFocus) {
  BaseScreenController::OnScreenFocusChange(hasFocus);
  if (!hasFocus) return;
  // Without the window service the currencies are left alone, and focus handling still completes.
  if (WindowExtensions* extensions = AGame::Service<WindowExtensions>()) {
    extensions->SetRequiredCurrencies(OverlayCurrencies);
  }
}

void ScreenControllerExtended::HandleBackKeyPress() {
  if (!ChangeScreenOnBackKey) return;
  if (ScreenManager* screens = ZindleGame::ScreenMgr()) screens->ChangeScreen(TargetScreen, {});
}

}  // namespace zindle
