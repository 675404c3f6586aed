/*
 * Tests an achievement made of levels, which shows itself as its current level: ID, platform ID,
 * unlocked and claimed all come from there. Unlocking marks the current level and claiming it
 * moves on to the next, until the last one stays. Some tests build the levels by hand, others read
 * them from a definitions text with requirements on the shared counter.
 */
#include "meta/achievements/leveled_achievement.h"

#include <gtest/gtest.h>

#include "meta/achievements/achievement_definitions.h"
#include "tests/meta/achievements/achievement_test_support.h"

namespace {

using achievement_test::Counter;
using zindle::achievements::LeveledAchievement;

class LeveledAchievementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    achievement_test::RegisterTypes();
    Counter() = 0;
  }
  void TearDown() override { Counter() = 0; }

  // "X" with three levels that need nothing.
  static LeveledAchievement Three() {
    LeveledAchievement x;
    x._id = "X";
    x.AchievementLevels.resize(3);
    // Index 1 is the second level: the list counts from 0, the level IDs from 1, so this one is
    // "X_2".
    x.AchievementLevels[1]._androidID = "x-two";
    return x;
  }
};

TEST_F(LeveledAchievementTest, ReadsAsTheCurrentLevelAndMovesOnWithEachClaim) {
  LeveledAchievement x = Three();
  EXPECT_EQ(x.ID(), "X_1");
  EXPECT_EQ(x.LevelID(2), "X_3");
  EXPECT_FALSE(x.IsOnLastLevel());

  x.Unlock();
  EXPECT_TRUE(x.AchievementLevels[0].Unlocked());
  EXPECT_TRUE(x.IsClaimable());
  EXPECT_EQ(x.ID(), "X_1");

  x.SetClaimed(true);
  EXPECT_EQ(x.ID(), "X_2");
  EXPECT_EQ(x.AndroidID(), "x-two");
  // Both flags now speak for level 2, which is untouched; level 1 keeps its own.
  EXPECT_FALSE(x.Unlocked());
  EXPECT_FALSE(x.Claimed());

  x.Unlock();
  x.SetClaimed(true);
  x.Unlock();
  EXPECT_TRUE(x.IsOnLastLevel());
  x.SetClaimed(true);
  // Everything claimed: the last level stays current.
  EXPECT_EQ(x.ID(), "X_3");
  EXPECT_TRUE(x.Claimed());
  EXPECT_FALSE(x.IsClaimable());
}

TEST_F(LeveledAchievementTest, UnlocksItsCurrentLevelWhenThatLevelsRequirementsHold) {
  zindle::achievements::AchievementDefinitions definitions("defs");
  definitions.Json = R"({"Achievements":[)" +
                     achievement_test::Leveled("X", "All", achievement_test::Level(1) + "," + achievement_test::Level(2)) +
                     "]}";
  auto achievements = definitions.Achievements();
  ASSERT_EQ(achievements.size(), 1u);
  auto& x = dynamic_cast<LeveledAchievement&>(*achievements[0]);

  // This deep check at a counter of 0 stores the answer false, which the shallow check below
  // repeats although the counter has reached 1 by then.
  EXPECT_FALSE(x.CheckUnlocked(true));
  Counter() = 1;
  EXPECT_FALSE(x.CheckUnlocked(false)) << "without a deep check the requirement's last answer counts";
  EXPECT_TRUE(x.CheckUnlocked(true));
  EXPECT_TRUE(x.AchievementLevels[0].JustUnlockedFlag());
  x.SetClaimed(true);
  EXPECT_FALSE(x.CheckUnlocked(true)) << "the second level needs 2";
  Counter() = 2;
  EXPECT_TRUE(x.CheckUnlocked(true));
  EXPECT_EQ(x.ID(), "X_2");
}

// Unlock and SetClaimed must bear an empty level list. The ID still names a first level, and the
// platform ID is empty.
TEST_F(LeveledAchievementTest, OneWithoutLevelsNeverUnlocks) {
  LeveledAchievement empty;
  empty._id = "E";
  EXPECT_FALSE(empty.CheckUnlocked(true));
  empty.Unlock();
  empty.SetClaimed(true);
  EXPECT_FALSE(empty.Unlocked());
  EXPECT_EQ(empty.ID(), "E_1");
  EXPECT_EQ(empty.AndroidID(), "");
}

// With no requirement to ask, even a check that is not deep finds nothing against unlocking.
TEST_F(LeveledAchievementTest, AnAchievementWithoutRequirementsUnlocksAtItsFirstCheck) {
  LeveledAchievement x = Three();
  EXPECT_TRUE(x.CheckUnlocked(false));
}

}  // namespace
