#pragma once
// The debug window "Debug" (`zindle play --open-window Debug`): the debug buttons (skip the level
// or the stage, back a stage, three time scales), the skip-token, contact-offset and frame-rate
// texts, and the level selection of the current cycle, which closes the window once a level is
// chosen. The back key closes it too.

#include <string>

namespace engine {
class Button;
}

namespace zindle {
class BaseWindowController;
}

namespace zindle::content {

inline constexpr const char* kDebugWindow = "Debug";

// The window's template and its level entry's. Part of RegisterGameContent.
void RegisterDebugWindow();

// What the built-in player does on the debug window: it reads what the window shows (one line)
// and picks the entry of the next level. Nothing for any other window.
struct DebugWindowChoice {
  engine::Button* button = nullptr;
  // What the player presses, in words.
  std::string pressed;
  std::string shown;
};
DebugWindowChoice ChooseOnDebugWindow(const BaseWindowController* window);

}  // namespace zindle::content
