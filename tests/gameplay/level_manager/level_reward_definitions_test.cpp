/*
 * Pins down how level reward records are read from JSON, written back and refused. Two routes are
 * exercised: nlohmann's own conversion from a parsed value, and ParseLevelRewardDefinitions, which
 * starts from raw text and so also meets broken or overly nested JSON. Both must fill absent keys
 * with defaults and throw instead of returning a doubtful record. The tests share no state, so
 * each builds its own text and record.
 */
#include "gameplay/level_manager/level_reward_definitions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/serialization/json.h"

namespace {

using zindle::LevelRewardDefinitions;
using zindle::ParseLevelRewardDefinitions;

TEST(LevelRewardDefinitionsTest, ReadsItsKeysAndKeepsDefaultsForMissingOnes) {
  // The base reward gives no "mult", so its multiplier must come from the default while its coins
  // come from the text.
  const auto d = nlohmann::json::parse(R"({"base": {"coins": 80}, "bonus": {"coins": 200, "mult": 2.5}})")
                     .get<LevelRewardDefinitions>();
  EXPECT_DOUBLE_EQ(d.BaseLevelReward.Coins, 80.0);
  EXPECT_FLOAT_EQ(d.BaseLevelReward.Multiplier, 1.0f);
  EXPECT_DOUBLE_EQ(d.BonusLevelReward.Coins, 200.0);
  EXPECT_FLOAT_EQ(d.BonusLevelReward.Multiplier, 2.5f);

  // An empty object is a complete record: both rewards fall back to 50 coins and a multiplier of
  // 1.
  const auto empty = nlohmann::json::object().get<LevelRewardDefinitions>();
  EXPECT_DOUBLE_EQ(empty.BaseLevelReward.Coins, 50.0);
  EXPECT_DOUBLE_EQ(empty.BonusLevelReward.Coins, 50.0);
  // The comparison is on exact text, so the key names, their sorted order and the ".0" of whole
  // floating-point numbers are all part of what is checked.
  EXPECT_EQ(nlohmann::json(empty).dump(), R"({"base":{"coins":50.0,"mult":1.0},"bonus":{"coins":50.0,"mult":1.0}})");
  EXPECT_THROW((void)nlohmann::json::parse(R"({"base": {"coins": "x"}})").get<LevelRewardDefinitions>(),
               nlohmann::json::exception);
}

// A remote value once paid -1000 coins a level, or offered a multiplier of 1e308, and the wrong
// shape was dropped without a word; each is now refused whole, with a message naming the fault.
TEST(LevelRewardDefinitionsTest, RefusesAValueOfTheWrongShapeOrOutOfRangeWhole) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;  // what the refusal says
  };
  const Case cases[] = {
      {"an array", "[1, 2]", "the record is a JSON array"},
      {"a number", "5", "the record is a JSON number"},
      {"null", "null", "the record is a JSON null"},
      {"a reward that is not an object", R"({"base": 80})", "base is a JSON number"},
      {"a reward that is a list", R"({"bonus": [{"coins": 80}]})", "bonus is a JSON array"},
      {"coins as text", R"({"base": {"coins": "80"}})", "type must be number"},
      {"a multiplier that is a boolean", R"({"bonus": {"mult": true}})", "bonus.mult is a boolean"},
      {"a null multiplier", R"({"bonus": {"mult": null}})", "type must be number"},
      {"negative coins", R"({"base": {"coins": -1000}})", "base.coins -1000 is outside 0 to 1000000"},
      {"coins past the bound", R"({"bonus": {"coins": 1000001}})", "bonus.coins 1000001 is outside"},
      {"a huge multiplier", R"({"base": {"coins": 80}, "bonus": {"mult": 1e308}})", "bonus.mult 1e+308 is outside 1 to 100"},
      {"a negative multiplier", R"({"base": {"mult": -2}})", "base.mult -2 is outside"},
      {"a multiplier below 1", R"({"bonus": {"mult": 0.5}})", "bonus.mult 0.5 is outside 1 to 100"},
      {"a zero multiplier", R"({"base": {"mult": 0}})", "base.mult 0 is outside"},
      {"a multiplier past the bound", R"({"base": {"mult": 100.5}})", "base.mult 100.5 is outside"},
      {"not JSON", R"({"base": {"coins": 80)", "[Json] Parse()"},
      {"nested too deep", std::string(1001, '[') + std::string(1001, ']'), "nests deeper than"},
  };
  for (const auto& c : cases) {
    // Adds the case's name to each failure inside the loop, since all cases share the same lines.
    SCOPED_TRACE(c.name);
    try {
      (void)ParseLevelRewardDefinitions(c.text);
      // ADD_FAILURE records the failure and carries on, so one accepted value does not hide the
      // cases after it.
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(LevelRewardDefinitionsTest, TakesEveryValueInsideTheBoundsAndIgnoresUnknownKeys) {
  // Both ends of each range are inclusive: 0 and 1000000 coins, multipliers 1 and 100. One coin
  // more is refused in the table above.
  const auto d = ParseLevelRewardDefinitions(
      R"({"base": {"coins": 0, "mult": 1, "note": "x"}, "bonus": {"coins": 1000000, "mult": 100}, "extra": [1]})");
  EXPECT_EQ(d.BaseLevelReward.Coins, 0.0);
  EXPECT_EQ(d.BaseLevelReward.Multiplier, 1.0f);
  EXPECT_EQ(d.BonusLevelReward.Coins, zindle::kMaxLevelRewardCoins);
  EXPECT_EQ(d.BonusLevelReward.Multiplier, 100.0f);

  const auto empty = ParseLevelRewardDefinitions("{}");
  EXPECT_EQ(empty.BaseLevelReward.Coins, 50.0);
  EXPECT_EQ(empty.BonusLevelReward.Multiplier, 1.0f);
}

TEST(LevelRewardDefinitionsTest, ARefusalLeavesTheRecordItWasReadIntoAsItWas) {
  LevelRewardDefinitions held;
  // 80 differs from the default 50 and from the incoming 90, so both a reset and a partial write
  // would show.
  held.BaseLevelReward.Coins = 80.0;
  EXPECT_THROW(nlohmann::json::parse(R"({"base": {"coins": 90}, "bonus": {"coins": -1}})").get_to(held),
               std::out_of_range);
  EXPECT_EQ(held.BaseLevelReward.Coins, 80.0) << "no half-read record";
}

}  // namespace
