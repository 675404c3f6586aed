// The remote value "daily_rewards": taken whole with its hours, or refused whole with a reason.

#include "meta/daily_rewards/daily_rewards_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using zindle::DailyRewardsConfig;

// Drives the parser with two tables: texts that must give a config with exact hours, and texts
// that must give none and leave a reason. An accepted config is also written out with ToJson and
// parsed again, so the reader and the writer have to agree. A new rule for the value needs a row
// in one of the two tables.
struct TakenCase {
  const char* text;
  std::vector<int> hours;
};

TEST(DailyRewardsConfigTest, ASoundValueGivesItsHoursAndAMissingListGivesMidnight) {
  const TakenCase cases[] = {
      {R"({"reset_hrs": [0, 12]})", {0, 12}},       {R"({"reset_hrs": [24]})", {24}},
      {R"({"reset_hrs": [6, 6]})", {6, 6}},         {R"({})", {0}},
      {R"({"other": [5], "reset_hrs": [5]})", {5}}, {R"({"other": true})", {0}},
  };
  for (const TakenCase& c : cases) {
    const std::optional<DailyRewardsConfig> config = DailyRewardsConfig::Parse(c.text);
    ASSERT_TRUE(config.has_value()) << c.text;
    EXPECT_EQ(config->ResetHours, c.hours) << c.text;
    // The round trip also covers filled-in hours: {} is read as {0}, and the text written from
    // that must be read as {0} again.
    const std::optional<DailyRewardsConfig> again = DailyRewardsConfig::Parse(config->ToJson());
    ASSERT_TRUE(again.has_value()) << config->ToJson();
    EXPECT_EQ(again->ResetHours, c.hours);
  }
}

TEST(DailyRewardsConfigTest, AnythingElseIsRefusedWholeWithAReason) {
  std::string tooMany = R"({"reset_hrs": [)";
  // Writes 49 ones. The hour 1 lies inside the accepted span of 0 to 24, so the length of the list
  // is what gets it refused.
  for (int i = 0; i < 49; ++i) tooMany += (i == 0 ? "1" : ",1");
  tooMany += "]}";
  const std::string refused[] = {
      "",
      "six",
      "[6]",
      "null",
      R"({"reset_hrs": []})",
      R"({"reset_hrs": null})",
      R"({"reset_hrs": 6})",
      R"({"reset_hrs": [25]})",
      R"({"reset_hrs": [-1]})",
      R"({"reset_hrs": [6, 99999999999]})",
      R"({"reset_hrs": [18446744073709551615]})",
      R"({"reset_hrs": [-9223372036854775808]})",
      R"({"reset_hrs": [6.5]})",
      R"({"reset_hrs": [true]})",
      R"({"reset_hrs": ["6"]})",
      R"({"reset_hrs": [[6]]})",
      tooMany,
  };
  for (const std::string& text : refused) {
    // Declared inside the loop, so a reason left by an earlier text cannot pass for this one's.
    std::string why;
    EXPECT_FALSE(DailyRewardsConfig::Parse(text, &why).has_value()) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

}  // namespace
