/*
 * Tests turning a definitions text into achievement objects and one of them back into text.
 * Reading picks classes by their "$type", so the fixture registers the types first. A part that
 * cannot be read costs only itself or gives an empty list, with a line in the log.
 */
#include "meta/achievements/achievement_definitions.h"

#include <gtest/gtest.h>

#include "meta/achievements/leveled_achievement.h"
#include "platform/engine/log.h"
#include "tests/meta/achievements/achievement_test_support.h"

namespace {

using zindle::achievements::AchievementDefinitions;
using zindle::achievements::LeveledAchievement;

class AchievementDefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override { achievement_test::RegisterTypes(); }
  AchievementDefinitions definitions{"defs"};
};

TEST_F(AchievementDefinitionsTest, ReadsEveryLevelWithItsRequirementsAndWritesThemBackInOrder) {
  definitions.Json = R"({"Achievements":[)" +
                     achievement_test::Leveled("goals", "LevelEndGroup", achievement_test::Level(3, "and-3")) + "]}";
  auto achievements = definitions.Achievements();
  ASSERT_EQ(achievements.size(), 1u);
  // A cast to a reference throws when the class is wrong, so a wrong kind fails the test here.
  auto& goals = dynamic_cast<LeveledAchievement&>(*achievements[0]);
  EXPECT_EQ(goals._groups, std::vector<std::string>{"LevelEndGroup"});
  ASSERT_EQ(goals.AchievementLevels.size(), 1u);
  EXPECT_EQ(goals.AndroidID(), "and-3");
  ASSERT_EQ(goals.GetRequirements().size(), 1u);
  auto* requirement = dynamic_cast<achievement_test::CounterRequirement*>(goals.GetRequirements()[0].get());
  ASSERT_NE(requirement, nullptr);
  EXPECT_EQ(requirement->ActivationVal, 3);

  // Compares the exact text, so the order of the fields counts. Fields the definition left out,
  // such as "_amazonID" and "_claimed", are written with their defaults.
  EXPECT_EQ(engine::json::SerializePolymorphicText<zindle::achievements::AAchievement>(goals),
            R"({"$type":"ach_lvld","_id":"goals","_groups":["LevelEndGroup"],"lvls":[{"_androidID":"and-3",)"
            R"("_amazonID":"","_iosID":"","_webID":"","_requirements":[{"$type":"req_counter","StartVal":0,)"
            R"("ActivationRule":0,"ActivationVal":3}],"_unlocked":false,"_claimed":false,"_justUnlockedFlag":false}]})");
}

TEST_F(AchievementDefinitionsTest, LeavesOutUnknownKindsAndGivesNothingForAnUnreadableText) {
  engine::ScopedLogCapture log;
  // The unknown kind stands first, so the achievement after it shows that reading goes on. With no
  // levels at all, "a" still answers to "a_1".
  definitions.Json = R"({"Achievements":[{"$type":"ach_other"},)" + achievement_test::Leveled("a", "All", "") + "]}";
  auto achievements = definitions.Achievements();
  ASSERT_EQ(achievements.size(), 1u);
  EXPECT_EQ(achievements[0]->ID(), "a_1");
  EXPECT_TRUE(log.Contains("ach_other"));

  // In turn: no text, a cut-off object, a number in place of the list, and a list in place of the
  // object.
  for (const char* text : {"", "{", R"({"Achievements":5})", "[]"}) {
    definitions.Json = text;
    EXPECT_TRUE(definitions.Achievements().empty()) << text;
  }
  definitions.Json = "{}";
  EXPECT_TRUE(definitions.Achievements().empty());
  EXPECT_TRUE(log.Contains("[AchievementDefinitions]"));
}

}  // namespace
