#pragma once
// Time as the game reads it: the clock of the current player (player.h), which owns it and steps it.

namespace engine {

// The clock of the current player (zeros, a time scale of 1, without one). Inside a fixed step
// deltaTime() is the fixed delta and time() the fixed time, as the engine has it.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float timeScale();
  // Negative or not a number: logged and ignored. Throws std::logic_error without a player.
  static void SetTimeScale(float scale);
  static int frameCount();
  static float fixedDeltaTime();
  static float fixedTime();
  static bool inFixedTimeStep();
};

}  // namespace engine
