#pragma once
// Smooth 2D noise for effects that wave or shimmer: the engine's Perlin noise, a value in 0..1 for
// any point of the plane. The function can be replaced (a test hands in a stub that answers exact
// values); the player's teardown puts the built-in one back.

#include <functional>

namespace engine {

class Noise {
 public:
  using Function = std::function<float(float x, float y)>;

  // The current function's value at (x, y).
  static float Perlin(float x, float y);
  // The built-in gradient noise: in 0..1, 0.5 at every whole-number point, the same for the same
  // point in every run.
  static float BuiltInPerlin(float x, float y);
  // An empty function restores the built-in one.
  static void SetPerlin(Function function);
  static void Reset();
};

}  // namespace engine
