#pragma once
// The settings window: a game window with no behaviour of its own. Its sound toggles are
// ToggleSoundButton components inside it, which reach the saved settings and the mixer.

#include "meta/game_windows/zindle_window_controller.h"

namespace zindle {

class SettingsWindowController : public ZindleWindowController<> {};

}  // namespace zindle
