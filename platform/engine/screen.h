#pragma once
// The device screen: size, orientation and the safe area (the part not covered by notches and
// rounded corners). Headless, so these are settings a test or the program chooses.

#include "platform/engine/rect.h"

namespace engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static ScreenOrientation orientation();
  static Rect safeArea();

  // A phone held upright by default: 1080 x 1920, the whole screen safe.
  static void SetResolution(int width, int height);
  static void SetOrientation(ScreenOrientation orientation);
  static void SetSafeArea(Rect area);
  static void SetDpi(float dpi);

  // How long without input before the screen dims: seconds, or SleepTimeout::NeverSleep or
  // SleepTimeout::SystemSetting (the default).
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);
  static void Reset();
};

}  // namespace engine
