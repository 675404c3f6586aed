/*
 * Clamps floats, draws range values from the engine's shared generator, and makes the seed
 * ShuffleArray gives its own generator on each call.
 */
#include "core/util/math_helper.h"

#include <chrono>

#include "platform/engine/random.h"

namespace zindle {

float MathHelper::Limit(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float MinMaxPair::RandomValue() const { return engine::Random::Range(Min, Max); }

float MinMaxPair::Limit(float valueToLimit) const {
  if (valueToLimit > Max) return Max;
  if (valueToLimit < Min) return Min;
  return valueToLimit;
}

namespace detail {
unsigned ClockSeed() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  std::random_device device;
  // Folds the clock's upper 32 bits onto the lower ones, so both halves of the count affect the
  // seed.
  return static_cast<unsigned>(now) ^ static_cast<unsigned>(static_cast<unsigned long long>(now) >> 32) ^ device();
}
}  // namespace detail

}  // namespace zindle
