/*
 * Checks clamping, the MinMaxPair range type and array shuffling. The two clamping functions agree
 * on ordinary ranges and differ on inverted ones, so each has its own table. Random values are
 * tested with fixed seeds, which makes the statistical bounds repeatable. Shuffling is checked
 * first for keeping its elements and then for giving every order an equal chance.
 */
#include "core/util/math_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/random.h"

namespace {

using zindle::MathHelper;
using zindle::MinMaxPair;

struct LimitCase {
  float value, min, max, expected;
};

class Limit : public testing::TestWithParam<LimitCase> {};

// The order of the two checks matters only when min is above max. With min 3 and max 0, the value
// 1 is below 3 and gives 3, while 5 passes the first check, is above 0 and gives 0.
TEST_P(Limit, ClampsLowerBoundFirst) {
  const LimitCase& c = GetParam();
  EXPECT_EQ(MathHelper::Limit(c.value, c.min, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Limit,
                         testing::Values(LimitCase{5, 0, 3, 3}, LimitCase{-1, 0, 3, 0}, LimitCase{2, 0, 3, 2},
                                         LimitCase{0, 0, 3, 0}, LimitCase{3, 0, 3, 3}, LimitCase{-0.5f, -1, 1, -0.5f},
                                         // An inverted range: the lower bound wins for values below it.
                                         LimitCase{1, 3, 0, 3}, LimitCase{5, 3, 0, 0}));

struct PairLimitCase {
  MinMaxPair pair;
  float value, expected;
};

class MinMaxPairLimit : public testing::TestWithParam<PairLimitCase> {};

// For the pair {4, 2} the value 3 is above 2 and gives 2, although it is also below 4. The value 1
// passes the upper check and is then raised to 4.
TEST_P(MinMaxPairLimit, ClampsUpperBoundFirst) {
  const PairLimitCase& c = GetParam();
  EXPECT_EQ(c.pair.Limit(c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MinMaxPairLimit,
                         testing::Values(PairLimitCase{{2, 4}, 5, 4}, PairLimitCase{{2, 4}, 1, 2},
                                         PairLimitCase{{2, 4}, 3, 3}, PairLimitCase{{2, 4}, 4, 4},
                                         PairLimitCase{{2, 4}, 2, 2},
                                         // Inverted: the upper bound is tested first, unlike MathHelper::Limit.
                                         PairLimitCase{{4, 2}, 5, 2}, PairLimitCase{{4, 2}, 3, 2},
                                         PairLimitCase{{4, 2}, 1, 4}));

TEST(MinMaxPair, LengthIsMaxMinusMin) {
  EXPECT_EQ(MinMaxPair(2, 4).Length(), 2.0f);
  EXPECT_EQ(MinMaxPair(-180, 180).Length(), 360.0f);
  // A pair built without arguments has equal bounds, so its length is zero.
  EXPECT_EQ(MinMaxPair().Length(), 0.0f);
}

TEST(MinMaxPair, RandomValueStaysInsideAndSpreadsOverTheRange) {
  engine::Random::InitState(2024);
  const MinMaxPair pair(2, 4);
  // Both start on the wrong side of the range, so the first draw replaces each of them.
  float lowest = 10, highest = -10;
  int lowerHalf = 0;
  for (int i = 0; i < 4000; ++i) {
    const float v = pair.RandomValue();
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 4.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    if (v < 3.0f) ++lowerHalf;
  }
  // The lowest 0.01 of a range of length 2 should receive about 20 of the 4000 draws, so missing
  // either edge points to a range that is too narrow.
  EXPECT_LT(lowest, 2.01f);
  EXPECT_GT(highest, 3.99f);
  // About 2000 draws are expected below the middle, with a standard deviation near 32, so a margin
  // of 200 leaves ample room for chance.
  EXPECT_GT(lowerHalf, 1800);
  EXPECT_LT(lowerHalf, 2200);
}

TEST(MinMaxPair, RandomValueDrawsFromTheSharedGenerator) {
  const MinMaxPair pair(-1, 1);
  engine::Random::InitState(99);
  const float a = pair.RandomValue();
  const float b = pair.RandomValue();
  // Seeding the shared generator again must replay a and b, which works only if the pair keeps no
  // random state of its own.
  engine::Random::InitState(99);
  EXPECT_EQ(pair.RandomValue(), a);
  EXPECT_EQ(pair.RandomValue(), b);
  EXPECT_EQ(MinMaxPair(3, 3).RandomValue(), 3.0f);
}

TEST(ShuffleArray, ShortArraysStayAsTheyAre) {
  std::vector<int> empty;
  MathHelper::ShuffleArray(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one{7};
  MathHelper::ShuffleArray(one);
  EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ShuffleArray, KeepsEveryElement) {
  std::vector<std::string> words{"a", "b", "c", "d", "e", "f", "g", "h"};
  std::array<int, 5> numbers{1, 2, 3, 4, 5};
  for (int round = 0; round < 20; ++round) {
    MathHelper::ShuffleArray(words);
    MathHelper::ShuffleArray(numbers);
    // A copy is sorted, so the next round goes on from the shuffled order. Equality after sorting
    // shows that no element was lost or doubled.
    std::vector<std::string> sortedWords = words;
    std::sort(sortedWords.begin(), sortedWords.end());
    EXPECT_EQ(sortedWords, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}));
    std::array<int, 5> sortedNumbers = numbers;
    std::sort(sortedNumbers.begin(), sortedNumbers.end());
    EXPECT_EQ(sortedNumbers, (std::array<int, 5>{1, 2, 3, 4, 5}));
  }
}

// Over many shuffles of three elements each of the six orders must come up about equally often: a
// draw over the whole array at every step (the classic biased shuffle) gives 8/9 and 10/9 of the
// fair share, and an exclusive upper bound gives only the cyclic orders.
template <class Shuffle>
std::map<std::vector<int>, int> CountOrders(Shuffle shuffle, int trials) {
  // The whole order is the key, so an order that never occurs has no entry and the size of the map
  // tells how many different ones came up.
  std::map<std::vector<int>, int> counts;
  for (int t = 0; t < trials; ++t) {
    // Each trial starts from the same order; otherwise the counts would describe several shuffles
    // in a row instead of one.
    std::vector<int> v{0, 1, 2};
    shuffle(v);
    ++counts[v];
  }
  return counts;
}

TEST(ShuffleArray, BackwardShuffleIsUniform) {
  std::mt19937 generator(12345u);
  // The generator is captured by reference so that it moves on between trials; a copy would repeat
  // the same shuffle. The fair share is 60000 / 6 = 10000, and the biased shuffle's 8889 or 11111
  // falls outside the limits checked below.
  const auto counts = CountOrders([&](std::vector<int>& v) { zindle::detail::ShuffleBackward(v, generator); }, 60000);
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [order, count] : counts) {
    EXPECT_GT(count, 9500);
    EXPECT_LT(count, 10500);
  }
}

}  // namespace
