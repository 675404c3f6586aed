// The levels list: the text hash and the per-cycle shuffle (pinned values), the mapping of an
// endless index to an authored level, and the look-up of a level id within a cycle.

#include "gameplay/levels/levels_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using zindle::LevelReference;
using zindle::LevelsList;

LevelReference Ref(const std::string& guid) { return LevelReference{guid, "levels/" + guid}; }

std::vector<std::string> Ids(LevelsList& list, int first, int count) {
  std::vector<std::string> out;
  for (int i = first; i < first + count; ++i) out.push_back(list.GetLevel(i).AssetGUID);
  return out;
}

// ---- the hash and the weights ----

struct HashCase {
  std::string text;
  std::int32_t hash;
  std::int32_t weightCycle1;
  std::int32_t weightCycle2;
};

class StableHash : public testing::TestWithParam<HashCase> {};

// Worked by hand for "a": lane a = (5381 * 33) ^ 'a' = 177573 ^ 97 = 177604, lane b stays 5381
// (no second unit); 5381 * 1566083941 wraps to 371851769, so the hash is 371851769 + 177604.
// "é" is one UTF-16 unit (0xE9), not its two UTF-8 bytes; "😀" is two units (a surrogate pair);
// a zero unit ends the text. The weights are the first xorshift draw of hash * cycle.
TEST_P(StableHash, HashAndWeightsAreThoseOfTheAlgorithm) {
  const HashCase& c = GetParam();
  EXPECT_EQ(LevelsList::GetStableHashCode(c.text), c.hash);
  EXPECT_EQ(LevelsList::ShuffleWeight(c.text, 1), c.weightCycle1);
  EXPECT_EQ(LevelsList::ShuffleWeight(c.text, 2), c.weightCycle2);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StableHash,
    testing::Values(HashCase{"", 371857150, 1246391300, 345298985}, HashCase{"a", 372029373, 464629200, -1217143935},
                    HashCase{"ab", 1093630535, -492936204, 1160529865},
                    HashCase{"abc", 1099313834, -38463197, 2071638631},
                    HashCase{"abcd", -1664220650, 1292985936, 438488224},
                    HashCase{"\xC3\xA9", 372029253, 407811015, -1332877426},
                    HashCase{"\xF0\x9F\x98\x80", 1126268081, 2052732842, 1957982069},
                    HashCase{std::string("a\0b", 3), 372029373, 464629200, -1217143935},
                    HashCase{"level-01", -2082486944, -1794317319, -1441151021}));

// ---- index to level ----

class LevelsListTest : public testing::Test {
 protected:
  LevelsList list{{Ref("level-01"), Ref("level-02"), Ref("level-03"), Ref("level-04")}};
};

TEST_F(LevelsListTest, TheFirstCycleIsTheAuthoredOrderAndLaterCyclesTheirOwnShuffle) {
  EXPECT_THAT(Ids(list, 0, 4), ElementsAre("level-01", "level-02", "level-03", "level-04"));
  // Ascending weights (see the pinned weights above for level-01).
  EXPECT_THAT(Ids(list, 4, 4), ElementsAre("level-01", "level-04", "level-03", "level-02"));
  EXPECT_EQ(list.ShuffledForCycle(), 1);
  EXPECT_THAT(Ids(list, 8, 4), ElementsAre("level-03", "level-02", "level-01", "level-04"));
  EXPECT_THAT(Ids(list, 12, 4), ElementsAre("level-02", "level-01", "level-03", "level-04"));
  EXPECT_EQ(list.ShuffledForCycle(), 3);
  // Only one cycle is cached: going back recomputes the same order.
  EXPECT_EQ(list.GetLevel(5).AssetGUID, "level-04");
  EXPECT_EQ(list.ShuffledForCycle(), 1);
  EXPECT_EQ(list.GetLevel(1).AssetGUID, "level-02");
  EXPECT_EQ(list.GetLevel(5).TemplatePath, "levels/level-04");
}

TEST_F(LevelsListTest, TheOrderDependsOnlyOnTheIdsAndTheCycle) {
  LevelsList other{{Ref("level-01"), Ref("level-02"), Ref("level-03"), Ref("level-04")}};
  other.GetLevel(9);  // another cycle cached first
  for (int index = 0; index < 40; ++index) EXPECT_EQ(list.GetLevel(index), other.GetLevel(index)) << index;
}

TEST(LevelsListWeights, EqualWeightsKeepTheAuthoredOrder) {
  // The same id twice weighs the same in every cycle; the stable sort keeps them as authored.
  LevelsList list{{LevelReference{"level-02", "first"}, Ref("level-01"), LevelReference{"level-02", "second"}}};
  std::vector<std::string> paths;
  for (int i = 3; i < 6; ++i) paths.push_back(list.GetLevel(i).TemplatePath);
  // Cycle 1: level-01 (-1794317319) before level-02 (254816245).
  EXPECT_THAT(paths, ElementsAre("levels/level-01", "first", "second"));
}

TEST_F(LevelsListTest, AnIdIsFoundInTheOrderOfItsCycle) {
  struct Case {
    std::string guid;
    int cycle;
    int expected;
  };
  const Case cases[] = {
      {"level-03", 0, 2}, {"level-03", -1, 2}, {"level-03", 1, 2}, {"level-03", 2, 0},
      {"level-02", 1, 3}, {"level-02", 3, 0},  {"LEVEL-02", 0, -1}, {"nope", 2, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.GetLevelIndexByGUID(c.guid, c.cycle), c.expected) << c.guid << " in cycle " << c.cycle;
  }
}

TEST_F(LevelsListTest, NegativeIndicesAndEmptyListsAreRefused) {
  EXPECT_THROW(list.GetLevel(-1), std::out_of_range);
  LevelsList empty{std::vector<LevelReference>{}};
  EXPECT_THROW(empty.GetLevel(0), std::domain_error);
  EXPECT_EQ(empty.GetLevelIndexByGUID("level-01", 2), -1);
  EXPECT_THROW(list.Item(4), std::out_of_range);
  EXPECT_EQ(list.Item(3).AssetGUID, "level-04");
}

TEST_F(LevelsListTest, EditingTheListDropsTheCachedShuffle) {
  EXPECT_EQ(list.GetLevel(4).AssetGUID, "level-01");
  list.GetEditableList().pop_back();
  // Three levels now: index 4 is the second entry of cycle 1 over the three that are left.
  // Cycle 1 weights: level-01 -1794317319, level-03 128211616, level-02 254816245.
  EXPECT_THAT(Ids(list, 3, 3), ElementsAre("level-01", "level-03", "level-02"));
}

}  // namespace
