/*
 * Checks a 32-bit xorshift generator against fixed sequences for several seeds. The same table
 * serves the raw states and the signed integers derived from them. Further tests cover the zero
 * state, copying and reseeding, which work because a generator is a plain value with its own
 * state.
 */
#include "core/util/random_xs.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using zindle::RandomXS;

struct Vector {
  std::uint32_t seed;
  std::uint32_t states[3];  // the state after InitState and after each of two steps
};

class RandomXSVectors : public testing::TestWithParam<Vector> {};

// The first value is already mixed from the seed. For seed 1, 1 ^ (1 << 13) = 8193, the right
// shift by 17 adds nothing, and 8193 ^ (8193 << 5) = 270369.
TEST_P(RandomXSVectors, NextStateWalksTheXorshiftSequence) {
  RandomXS r;
  r.InitState(GetParam().seed);
  for (std::uint32_t expected : GetParam().states) EXPECT_EQ(r.NextState(), expected);
}

TEST_P(RandomXSVectors, NextIntIsTheStateMinusTwoToThe31) {
  RandomXS r;
  r.InitState(GetParam().seed);
  for (std::uint32_t state : GetParam().states) {
    // The state is widened to 64 bits first, so the subtraction can go below zero instead of
    // wrapping.
    EXPECT_EQ(r.NextInt(), static_cast<std::int64_t>(state) - 2147483648LL);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomXSVectors,
                         testing::Values(Vector{1, {270369u, 67634689u, 2647435461u}},
                                         Vector{2, {540738u, 134253570u, 697882754u}},
                                         Vector{0xFFFFFFFFu, {253983u, 4228382207u, 1958451267u}},
                                         Vector{123456789u, {2714967881u, 2238813396u, 1250077441u}},
                                         Vector{0x80000000u, {2148024320u, 2299036804u, 2861646152u}}));

TEST(RandomXS, SeedOneGivesTheKnownIntegers) {
  RandomXS r;
  r.InitState(1);
  // The copy shows the coming state without advancing r, so the next NextInt uses that same state:
  // 270369 - 2147483648 = -2147213279.
  RandomXS peek = r;
  EXPECT_EQ(peek.NextState(), 270369u);
  EXPECT_EQ(r.NextInt(), -2147213279);
  peek = r;
  EXPECT_EQ(peek.NextState(), 67634689u);
  EXPECT_EQ(r.NextInt(), -2079848959);
}

// Shifts and xors of zero give zero, so this state never leaves itself. A generator that was never
// seeded behaves the same way, and NextInt then returns 0 - 2^31.
TEST(RandomXS, ZeroStaysZero) {
  RandomXS seeded;
  seeded.InitState(0);
  RandomXS fresh;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(seeded.NextState(), 0u);
    EXPECT_EQ(fresh.NextInt(), INT32_MIN);
  }
}

TEST(RandomXS, CopyIsAnIndependentGeneratorAtTheSamePoint) {
  RandomXS a;
  a.InitState(42);
  a.NextState();
  RandomXS b = a;
  // Elements of a braced list are evaluated from left to right, so the three calls happen in the
  // order in which they are compared.
  const std::int32_t fromA[] = {a.NextInt(), a.NextInt(), a.NextInt()};
  const std::int32_t fromB[] = {b.NextInt(), b.NextInt(), b.NextInt()};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fromA[i], fromB[i]);
  // Advancing one leaves the other where it was.
  RandomXS c = a;
  a.NextState();
  EXPECT_NE(a, c);
}

TEST(RandomXS, ReseedingRestartsTheSequence) {
  RandomXS r;
  r.InitState(7);
  const std::uint32_t first = r.NextState();
  // Moves the state on, so an InitState that did nothing would be noticed.
  r.NextState();
  r.InitState(7);
  EXPECT_EQ(r.NextState(), first);
}

}  // namespace
