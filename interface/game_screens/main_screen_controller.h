#pragma once
// The main screen's controller: a game screen controller that also holds its set-up back until the
// level manager has placed the first level, so Main never shows an empty road.

#include "interface/game_screens/screen_controller_extended.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace zindle {

class LevelManager;

class MainScreenController : public ScreenControllerExtended {
 public:
  engine::Ref<zindle::LevelManager> LevelManager;

  // Ends once the level manager reports itself initialised, testing once per step. Without a
  // level manager it logs the fault and ends, rather than keep the game on its loading screen.
  engine::Routine InitializeScreen() override;
};

}  // namespace zindle
