/*
 * Draws integers and floats from one Mersenne Twister that all callers share, so each draw shifts
 * the results of later ones.
 */
#include "platform/engine/random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
  static std::mt19937 gen(12345u);
  return gen;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without using up a draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both bounds, hence the minus one; long long keeps the subtraction
  // from overflowing.
  std::uniform_int_distribution<long long> d(minInclusive, static_cast<long long>(maxExclusive) - 1);
  return static_cast<int>(d(Generator()));
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // 24 bits of a draw cover every float step of [0, 1], both ends included.
  const auto bits = Generator()() >> 8;
  const float u = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
  return minInclusive + (maxInclusive - minInclusive) * u;
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
