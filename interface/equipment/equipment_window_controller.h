#pragma once
// The window "Equipment": the ball and character tabs, the selected skin with its buy button and
// the page-related video buttons. The window itself adds nothing to a game window; its parts do
// the work.

#include "meta/game_windows/window_controller_extended.h"

namespace zindle {

class EquipmentWindowController : public WindowControllerExtended {
 public:
  static constexpr const char* kWindowID = "Equipment";
};

}  // namespace zindle
