#pragma once
// A small seeded generator with reproducible sequences: 32-bit xorshift with the shifts 13, 17, 5.
// A value type: copying it copies the generator. A zero state never leaves zero.

#include <cstdint>

namespace zindle {

class RandomXS {
 public:
  constexpr RandomXS() = default;

  // The state becomes one step applied to the seed.
  constexpr void InitState(std::uint32_t seed) { _state = Step(seed); }
  // The current state; then one step.
  constexpr std::uint32_t NextState() {
    const std::uint32_t current = _state;
    _state = Step(_state);
    return current;
  }
  // The current state with its highest bit flipped read as signed (state - 2^31); then one step.
  constexpr std::int32_t NextInt() { return static_cast<std::int32_t>(NextState() ^ 0x80000000u); }

  friend constexpr bool operator==(const RandomXS&, const RandomXS&) = default;

 private:
  static constexpr std::uint32_t Step(std::uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }

  std::uint32_t _state = 0;
};

}  // namespace zindle
