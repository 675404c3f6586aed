/*
 * Keeps the screen settings in one State shared by the whole process; setters store what they are
 * given, and getters read it back.
 */
#include "platform/engine/screen.h"
#include "platform/engine/rect.h"

namespace engine {

namespace {
struct State {
  int width = 1080;
  int height = 1920;
  float dpi = 420.0f;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  bool safeAreaSet = false;
  Rect safeArea;
  int sleepTimeout = SleepTimeout::SystemSetting;
};
// Built on first use, so it is ready even for calls made during static initialisation.
State& S() {
  static State s;
  return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
ScreenOrientation Screen::orientation() { return S().orientation; }
Rect Screen::safeArea() {
  const State& s = S();
  // Until an area is set, the result follows the size: after SetResolution(800, 600) it is {0, 0,
  // 800, 600}. A set area ignores later size changes until Reset().
  if (s.safeAreaSet) return s.safeArea;
  return Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
void Screen::SetResolution(int width, int height) {
  S().width = width;
  S().height = height;
}
void Screen::SetOrientation(ScreenOrientation orientation) { S().orientation = orientation; }
void Screen::SetSafeArea(Rect area) {
  S().safeArea = area;
  S().safeAreaSet = true;
}
void Screen::SetDpi(float dpi) { S().dpi = dpi; }
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { S().sleepTimeout = timeout; }
void Screen::Reset() { S() = State{}; }

}  // namespace engine
