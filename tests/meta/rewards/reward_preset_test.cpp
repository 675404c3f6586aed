// Reward presets: their own content, the remote value that replaces it (at once or late), and the
// remote values refused whole.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/reward_preset.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "tests/support/reward_test_support.h"

namespace {

using namespace zindle;

class RewardPresetTest : public reward_test::RewardTest {
 protected:
  // Each preset gets a name of its own, "Preset1", "Preset2" and so on, so that several can be
  // registered in one test. Ownership moves to the resources; the returned pointer is only for use
  // within the test.
  RewardPreset* MakePreset(const std::string& text, const std::string& remoteKey = "") {
    auto preset = std::make_unique<RewardPreset>();
    preset->JsonText = text;
    preset->RemoteOverrideID = remoteKey;
    return engine::Resources::RegisterAsset("Preset" + std::to_string(++presets_), std::move(preset));
  }

  // "<currency>:<amount>" of a currency preset's content.
  static std::string Pays(RewardPreset& preset) {
    // A cast of null gives null, so missing content also answers "not a currency".
    auto* currency = dynamic_cast<ZindleCurrencyRewardDefinition*>(preset.Content().get());
    if (currency == nullptr) return "not a currency";
    return currency->CurrencyID + ":" + AZindleRewardInstance::StringifyDoubleReward(currency->Amount);
  }

  // Differs from the remote values in both currency and amount, and from the default of 50 coins,
  // so the text from Pays() tells which source was used.
  static constexpr const char* kOwn = R"({"content":{"$type":"curr","id":"gems","amt":5}})";
  int presets_ = 0;
};

TEST_F(RewardPresetTest, WithoutARemoteKeyItsOwnContentIsRead) {
  EndFetch();
  RewardPreset* preset = MakePreset(kOwn);
  EXPECT_EQ(Pays(*preset), "gems:5");
  auto reward = std::dynamic_pointer_cast<CurrencyRewardInstance>(preset->CreateReward());
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->Amount, 5.0);
}

TEST_F(RewardPresetTest, ARemoteValueKnownAtTheFirstReadIsUsedAtOnce) {
  remote.values["gift_preset"] = R"({"content":{"$type":"curr","id":"coins","amt":300}})";
  EndFetch();
  RewardPreset* preset = MakePreset(kOwn, "gift_preset");
  EXPECT_EQ(Pays(*preset), "coins:300");
  // Taking a remote value replaces the preset's text as well, so text and content keep describing
  // the same reward.
  EXPECT_EQ(preset->JsonText, remote.values["gift_preset"]);
}

TEST_F(RewardPresetTest, ARemoteValueThatComesLateReplacesTheContentForLaterReads) {
  remote.values["gift_preset"] = R"({"content":{"$type":"curr","id":"coins","amt":300}})";
  RewardPreset* preset = MakePreset(kOwn, "gift_preset");
  // This read has to come before EndFetch: the preset then already holds its own content when the
  // remote value arrives, and the next read must still switch to it.
  EXPECT_EQ(Pays(*preset), "gems:5");
  EndFetch();
  EXPECT_EQ(Pays(*preset), "coins:300");
}

// Refusal is all or nothing. In the bundle with a lottery the gift beside it is valid, yet none of
// the bundle is used.
TEST_F(RewardPresetTest, ARemoteValueThatCannotBeTakenWholeIsRefusedAndTheContentKept) {
  const std::pair<const char*, const char*> cases[] = {
      {"empty", ""},
      {"not JSON", R"({"content":)"},
      {"null", "null"},
      {"a list", "[1]"},
      {"no content", R"({"other":1})"},
      {"a null content", R"({"content":null})"},
      {"an unknown kind", R"({"content":{"$type":"lottery"}})"},
      {"an unknown kind in a bundle", R"({"content":{"$type":"multi","content":[{"$type":"gift"},{"$type":"lottery"}]}})"},
      {"negative coins", R"({"content":{"$type":"curr","id":"coins","amt":-500}})"},
      {"negative coins in a bundle", R"({"content":{"$type":"multi","content":[{"$type":"curr","id":"coins","amt":-1}]}})"},
      {"an amount that is text", R"({"content":{"$type":"curr","id":"coins","amt":"lots"}})"},
      {"an amount that is not finite", R"({"content":{"$type":"curr","id":"coins","amt":"Infinity"}})"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // No remote key is set, so the text handed to TryTakeRemoteText is the only remote value in
    // play.
    RewardPreset* preset = MakePreset(kOwn);
    // This first read settles the preset's own content, so the reads after the refusal show
    // whether it was disturbed.
    EXPECT_EQ(Pays(*preset), "gems:5");
    engine::ScopedLogCapture log;
    EXPECT_FALSE(preset->TryTakeRemoteText(text));
    EXPECT_EQ(Pays(*preset), "gems:5");
    EXPECT_EQ(preset->JsonText, kOwn);
    // Exactly one warning is due for each refusal, and it names the preset.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "[RewardPreset] " + preset->Name() + " - remote"), 1);
  }
}

TEST_F(RewardPresetTest, ARefusedValueAtTheFirstReadLeavesTheOwnContent) {
  remote.values["gift_preset"] = R"({"content":{"$type":"curr","id":"coins","amt":-300}})";
  EndFetch();
  RewardPreset* preset = MakePreset(kOwn, "gift_preset");
  EXPECT_EQ(Pays(*preset), "gems:5");
}

TEST_F(RewardPresetTest, OwnContentOfAnUnknownKindOrUnreadableGivesTheDefaultReward) {
  EndFetch();
  // A preset's own text has nothing older to fall back on, so an unknown kind, broken JSON and an
  // object without content all end at the default reward of 50 coins.
  for (const char* text : {R"({"content":{"$type":"lottery"}})", R"({"content":)", "{}"}) {
    SCOPED_TRACE(text);
    engine::ScopedLogCapture log;
    RewardPreset* preset = MakePreset(text);
    EXPECT_EQ(Pays(*preset), "coins:50");
    // At least one warning, since the number of messages may differ with the way the text fails.
    EXPECT_GE(log.Count(engine::LogType::Warning, "[RewardPreset] " + preset->Name()), 1);
  }
}

TEST_F(RewardPresetTest, TheContentsTextFollowsTheContainer) {
  RewardPreset* preset = MakePreset("");
  preset->SetContent(std::make_shared<ZindleCurrencyRewardDefinition>("coins", 75.0));
  preset->OnBeforeSerialize();
  EXPECT_EQ(preset->JsonText, R"({"content":{"$type":"curr","id":"coins","amt":75.0}})");
  // With the content dropped, the 75 coins below can only come from the text written by
  // OnBeforeSerialize. They also differ from the default of 50, so a fallback would be noticed.
  preset->SetContent(nullptr);
  preset->OnAfterDeserialize();
  EXPECT_EQ(Pays(*preset), "coins:75");
}

TEST_F(RewardPresetTest, TheDefaultRewardCanBeAnotherSumButNothingElse) {
  EXPECT_TRUE(AZindleRewardDefinition::SetDefaultFallback(std::make_shared<ZindleCurrencyRewardDefinition>("coins", 80.0)));
  EndFetch();
  RewardPreset* preset = MakePreset(R"({"content":{"$type":"lottery"}})");
  EXPECT_EQ(Pays(*preset), "coins:80");
  EXPECT_FALSE(AZindleRewardDefinition::SetDefaultFallback(std::make_shared<ZindleCurrencyRewardDefinition>("coins", -1.0)));
  // A refused default does not leave the earlier 80 in place: the fallback is back at 50.
  EXPECT_EQ(dynamic_cast<const ZindleCurrencyRewardDefinition&>(*AZindleRewardDefinition::DefaultFallback()).Amount, 50.0);
}

}  // namespace
