#pragma once
// Where a window's open and close animation stands.

namespace zindle {

enum class WindowAnimationState { Closed = 0, Opening = 1, Opened = 2, Closing = 3 };

// Opening or closing: an animation is under way.
constexpr bool IsAnimatingState(WindowAnimationState state) {
  return state == WindowAnimationState::Opening || state == WindowAnimationState::Closing;
}

}  // namespace zindle
