#pragma once
// Clamping, float ranges and the clock-seeded array shuffle.

#include <cstddef>
#include <random>
#include <utility>

namespace zindle {

class MathHelper {
 public:
  // min below the range, max above it, else the value.
  static float Limit(float value, float min, float max);

  // A backward Fisher-Yates shuffle in place with a generator seeded from the clock for this call;
  // fewer than two elements stay as they are. Takes any container with size() and operator[].
  template <class Array>
  static void ShuffleArray(Array& array);
};

// A float range set in the editor.
struct MinMaxPair {
  float Min = 0.0f;
  float Max = 0.0f;

  constexpr MinMaxPair() = default;
  constexpr MinMaxPair(float min, float max) : Min(min), Max(max) {}

  // Uniform in [Min, Max], both ends included, from the engine's shared generator.
  float RandomValue() const;
  // The upper bound is tested first, so an inverted pair yields Max for values above it.
  float Limit(float valueToLimit) const;
  float Length() const { return Max - Min; }
};

namespace detail {
// The shuffle itself, for a given generator: from the last index down, j uniform in 0 .. i.
template <class Array, class Generator>
void ShuffleBackward(Array& array, Generator& generator) {
  const std::size_t n = array.size();
  if (n < 2) return;
  for (std::size_t i = n - 1;; --i) {
    std::uniform_int_distribution<std::size_t> pick(0, i);
    const std::size_t j = pick(generator);
    using std::swap;
    swap(array[i], array[j]);
    if (i == 0) break;
  }
}

// A seed that differs between calls and runs: the clock mixed with the system's entropy source.
unsigned ClockSeed();
}  // namespace detail

template <class Array>
void MathHelper::ShuffleArray(Array& array) {
  if (array.size() < 2) return;
  std::mt19937 generator(detail::ClockSeed());
  detail::ShuffleBackward(array, generator);
}

}  // namespace zindle
