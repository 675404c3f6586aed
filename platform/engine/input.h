#pragma once
// Input from the device: keys and pointers (a finger or a mouse button). Headless, so the program
// and the tests put the input in with PressKey / ReleaseKey and PointerDown / PointerMove /
// PointerUp, and the game reads it back the way it reads a device.
//
// Timing: whatever is put in is seen from the next frame on, as the device's state is read at the
// start of a frame. GetKeyDown and GetKeyUp hold for exactly that one frame; GetKey holds from the
// frame of the press until the frame of the release. A press and a release put in before the same
// frame give GetKeyDown and GetKeyUp in that frame and no GetKey.
//
// Pointer input goes to the event system (ui/event_system.h), which takes it in order, once per
// frame. Positions are screen pixels with the origin at the bottom-left.
//
// The state is class-level and main-thread only: Reset() starts it fresh (tests do so in their
// set-up). It also starts fresh on its own when it sees another engine player, or a frame count
// lower than before.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

// One pointer change as put in; the event system reads these.
struct PointerInput {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  glm::vec2 position{0.0f};
  InputButton button = InputButton::Left;
  int pointerId = 0;
};

class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);

  // pointerId tells fingers apart; one finger is enough for most uses.
  static void PointerDown(glm::vec2 position, InputButton button = InputButton::Left, int pointerId = 0);
  static void PointerMove(glm::vec2 position, int pointerId = 0);
  static void PointerUp(glm::vec2 position, int pointerId = 0);

  // Where the latest pointer input seen by now put the pointer (any pointer).
  static glm::vec2 mousePosition();

  // The pointer input due by the current frame, in the order it was put in, taken out of the
  // queue. Used by the event system.
  static std::vector<PointerInput> TakeDuePointerInput();
  // Pointer input waiting for a later frame or for an event system.
  static int PendingPointerInputCount();

  static void Reset();
};

}  // namespace engine
