#pragma once
// The game's screen controllers: the currencies the overlay shows while the screen is in front,
// whether the advert banner may show over it, and an optional screen change on the back key. The
// main screen's controller also holds its set-up back until the level manager has placed the first
// level.

#include <string>

#include "meta/game_windows/a_currency_overlay.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "view/screens/base_screen_controller.h"

namespace zindle {

class LevelManager;

class ScreenControllerExtended : public BaseScreenController {
 public:
  OptionalCurrencyList OverlayCurrencies;
  bool ChangeScreenOnBackKey = false;
  std::string TargetScreen;
  bool ShowBanner = false;

  // Gaining focus sets the overlay's currencies; losing it leaves them to whatever comes next.
  void OnScreenFocusChange(bool hasFocus) override;
  // With ChangeScreenOnBackKey, changes to TargetScreen; otherwise nothing at all.
  void HandleBackKeyPress() override;
};

class MainScreenController : public ScreenControllerExtended {
 public:
  engine::Ref<zindle::LevelManager> LevelManager;

  // Ends once the level manager reports itself initialised, testing once per step. Without a
  // level manager it logs the fault and ends, rather than keep the game on its loading screen.
  engine::Routine InitializeScreen() override;
};

}  // namespace zindle
