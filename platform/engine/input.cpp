#include "platform/engine/input.h"

#include <algorithm>
#include <cstddef>
#include <set>

#include "platform/engine/log.h"
#include "platform/engine/player.h"

namespace engine {

namespace {

// Pointer input nobody takes (a program without an event system) must not pile up for ever.
constexpr std::size_t kMaxPendingPointerInput = 1024;

struct KeyChange {
  int key;
  bool down;
  std::uint64_t frame;
};

struct TimedPointerInput {
  PointerInput input;
  std::uint64_t frame;
};

struct InputState {
  const Player* owner = nullptr;
  std::uint64_t lastFrame = 0;
  // Keys held as of the frames already gone; the changes of the current and later frames apart.
  std::set<int> held;
  std::vector<KeyChange> keyChanges;
  std::vector<TimedPointerInput> pointer;
  glm::vec2 mouse{0.0f};
};

InputState& Inputs() {
  static InputState s;
  return s;
}

std::uint64_t Now() {
  const Player* p = Player::Current();
  return p != nullptr ? p->FrameCount() : 0;
}

// Input belongs to the player it was put in under; a new player (or a clock that went back) starts
// from nothing.
InputState& CheckedInputs() {
  InputState& s = Inputs();
  const Player* current = Player::Current();
  const std::uint64_t now = Now();
  if ((s.owner != nullptr && current != nullptr && current != s.owner) || now < s.lastFrame) s = InputState{};
  if (current != nullptr) s.owner = current;
  s.lastFrame = now;
  return s;
}

// Changes of frames already gone become the held state.
void FoldInputs(InputState& s, std::uint64_t now) {
  std::size_t kept = 0;
  for (const KeyChange& c : s.keyChanges) {
    if (c.frame < now) {
      if (c.down) {
        s.held.insert(c.key);
      } else {
        s.held.erase(c.key);
      }
    } else {
      s.keyChanges[kept++] = c;
    }
  }
  s.keyChanges.resize(kept);
}

bool ChangedThisFrame(KeyCode key, bool down) {
  InputState& s = CheckedInputs();
  const std::uint64_t now = Now();
  FoldInputs(s, now);
  const int k = static_cast<int>(key);
  return std::any_of(s.keyChanges.begin(), s.keyChanges.end(),
                     [&](const KeyChange& c) { return c.key == k && c.down == down && c.frame == now; });
}

// What is put in during frame n, or between frames n and n + 1, is read in frame n + 1.
std::uint64_t NextFrame() { return Now() + 1; }

void QueueKey(KeyCode key, bool down) {
  InputState& s = CheckedInputs();
  s.keyChanges.push_back(KeyChange{static_cast<int>(key), down, NextFrame()});
}

void QueuePointer(PointerInput input) {
  InputState& s = CheckedInputs();
  if (s.pointer.size() >= kMaxPendingPointerInput) {
    Log::Warning("[Input] pointer input is not being taken (no event system?); the oldest is dropped");
    s.mouse = s.pointer.front().input.position;
    s.pointer.erase(s.pointer.begin());
  }
  s.pointer.push_back(TimedPointerInput{input, NextFrame()});
}

}  // namespace

bool Input::GetKey(KeyCode key) {
  InputState& s = CheckedInputs();
  const std::uint64_t now = Now();
  FoldInputs(s, now);
  const int k = static_cast<int>(key);
  bool held = s.held.count(k) != 0;
  for (const KeyChange& c : s.keyChanges) {
    if (c.key == k && c.frame <= now) held = c.down;
  }
  return held;
}

bool Input::GetKeyDown(KeyCode key) { return ChangedThisFrame(key, true); }
bool Input::GetKeyUp(KeyCode key) { return ChangedThisFrame(key, false); }

void Input::PressKey(KeyCode key) { QueueKey(key, true); }
void Input::ReleaseKey(KeyCode key) { QueueKey(key, false); }

void Input::PointerDown(glm::vec2 position, InputButton button, int pointerId) {
  QueuePointer(PointerInput{PointerInput::Kind::Down, position, button, pointerId});
}

void Input::PointerMove(glm::vec2 position, int pointerId) {
  QueuePointer(PointerInput{PointerInput::Kind::Move, position, InputButton::Left, pointerId});
}

void Input::PointerUp(glm::vec2 position, int pointerId) {
  QueuePointer(PointerInput{PointerInput::Kind::Up, position, InputButton::Left, pointerId});
}

glm::vec2 Input::mousePosition() {
  InputState& s = CheckedInputs();
  const std::uint64_t now = Now();
  glm::vec2 at = s.mouse;
  for (const TimedPointerInput& p : s.pointer) {
    if (p.frame <= now) at = p.input.position;
  }
  return at;
}

std::vector<PointerInput> Input::TakeDuePointerInput() {
  InputState& s = CheckedInputs();
  const std::uint64_t now = Now();
  std::vector<PointerInput> due;
  std::size_t kept = 0;
  for (const TimedPointerInput& p : s.pointer) {
    if (p.frame <= now) {
      due.push_back(p.input);
      s.mouse = p.input.position;
    } else {
      s.pointer[kept++] = p;
    }
  }
  s.pointer.resize(kept);
  return due;
}

int Input::PendingPointerInputCount() { return static_cast<int>(CheckedInputs().pointer.size()); }

void Input::Reset() { Inputs() = InputState{}; }

}  // namespace engine
