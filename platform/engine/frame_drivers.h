#pragma once
// Modules that the engine cannot depend on (tweens) drive their own clocks from the frame loop by
// registering a driver here, once, from their own code. The player calls every driver in each
// frame and resets them all when it is torn down, so nothing of one run reaches the next.

namespace engine {

struct FrameDriver {
  // After the behaviours' FixedUpdate, before the physics step; dt is the fixed delta.
  void (*fixedStep)(float dt) = nullptr;
  // After the behaviours' Update, before the routines of the frame.
  void (*update)(float scaledDelta, float unscaledDelta) = nullptr;
  // The player is torn down.
  void (*reset)() = nullptr;
};

class FrameDrivers {
 public:
  // Answers true so that a registration can initialise a constant. A driver is registered once.
  static bool Add(const FrameDriver& driver);
  static void FixedStep(float dt);
  static void Update(float scaledDelta, float unscaledDelta);
  static void Reset();
};

}  // namespace engine
