/*
 * Feeds JSON text to VersionRemoteConfig::Parse and checks what comes out: whether there is a
 * config at all, which version it aims for and which reward it carries. The two version fields
 * decide success, and a failed parse must explain itself through `why`. The reward is optional, so
 * a bad one gives the default and leaves the parse successful.
 */
#include "services/version/version_remote_config.h"

#include <gtest/gtest.h>

#include <string>

#include "meta/rewards/reward_json_types.h"
#include "platform/serialization/serializer.h"

namespace {

using zindle::VersionRemoteConfig;

TEST(VersionRemoteConfigTest, BothVersionsMustReadAndTheTargetIsTheHigherOfThem) {
  const struct {
    const char* text;
    bool reads;
    const char* target;
  } cases[] = {
      {R"({"newest_ver":"1.3.0","req_ver":"1.1.0"})", true, "1.3.00.0"},
      {R"({"newest_ver":"1.2.0","req_ver":"1.4"})", true, "1.4.00.0"},
      {R"({"newest_ver":"1.2.0.7","req_ver":"1.2.0.3"})", true, "1.2.00.7"},
      {R"({"newest_ver":"1.2.0"})", false, ""},
      {R"({"newest_ver":"1.2.x","req_ver":"1.0"})", false, ""},
      {R"({"newest_ver":null,"req_ver":"1.0"})", false, ""},
      {R"({"newest_ver":"99999999999","req_ver":"1.0"})", false, ""},
      {R"("1.2.0")", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    const auto config = VersionRemoteConfig::Parse(c.text, &why);
    // Stops the test on a mismatch, since the lines below dereference the optional.
    ASSERT_EQ(config.has_value(), c.reads) << why;
    if (!c.reads) {
      EXPECT_FALSE(why.empty());
      continue;
    }
    const zindle::VersionNumber t = config->Target();
    EXPECT_EQ(t.ToString() + "." + std::to_string(t.Package), c.target);
    ASSERT_NE(config->UpdateReward, nullptr);
  }
}

TEST(VersionRemoteConfigTest, TheUpdateRewardIsReadAndAMissingOrUnknownOneGivesTheDefault) {
  zindle::RegisterRewardJsonTypes();
  const auto coins = [](const std::string& reward) {
    const auto config = VersionRemoteConfig::Parse(R"({"newest_ver":"2.0","req_ver":"1.0")" + reward + "}");
    // A failed parse yields -1, which can't be mistaken for the default 50 or the 250 read from
    // JSON.
    return config ? config->UpdateReward->CreateReward()->GetContainedCoins() : -1.0;
  };
  EXPECT_EQ(coins(R"(,"upd_rew":{"$type":"curr","id":"coins","amt":250})"), 250.0);
  EXPECT_EQ(coins(""), 50.0);
  EXPECT_EQ(coins(R"(,"upd_rew":null)"), 50.0);
  EXPECT_EQ(coins(R"(,"upd_rew":{"$type":"nothing_we_know"})"), 50.0);
  engine::json::TypeRegistry::Reset();
}

}  // namespace
