/*
 * Checks the preset that draws its title and text from a shared list of pairs. The list is
 * shuffled when a rotation starts and its index walks through it, so the list, the index and the
 * random state together decide what comes next. A title read followed by a text read makes one
 * turn, and both must come from the same pair. Level placeholders are filled in after translation.
 */
#include "services/notifications/zindle_randomized_notification.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/random.h"
#include "platform/localization/localizer.h"
#include "tests/support/loaded_save_data.h"

namespace {

using zindle::ZindleNotificationMultiTextPreset;
using zindle::ZindleRandomizedNotification;

class ZindleRandomizedNotificationTest : public test_support::LoadedSaveDataTest {
 protected:
  void SetUp() override {
    LoadedSaveDataTest::SetUp();
    engine::Localizer::Shared().LoadFromString(R"({"languages": ["English"], "terms": {
      "T/A": {"English": "Title A {[LVL]}"}, "X/A": {"English": "Text A {[LVL_NEXT]}"},
      "T/B": {"English": "Title B"}, "X/B": {"English": "Text B"},
      "T/C": {"English": "Title C"}, "X/C": {"English": "Text C"}}})");
    // The preset holds a bare pointer to this source, so the fixture keeps it alive.
    texts = std::make_unique<ZindleNotificationMultiTextPreset>();
    for (const char* k : {"A", "B", "C"}) texts->Presets.push_back({{std::string("T/") + k}, {std::string("X/") + k}});
    preset.TextSource = texts.get();
  }
  void TearDown() override {
    engine::Localizer::ResetShared();
    LoadedSaveDataTest::TearDown();
  }
  // Title then text, as the manager reads them.
  std::pair<std::string, std::string> Next() {
    // The title is read in its own statement, before the text, to keep the order the rotation
    // relies on.
    std::string title = preset.GetLocalizedTitleString();
    return {title, preset.GetLocalizedTextString()};
  }

  std::unique_ptr<ZindleNotificationMultiTextPreset> texts;
  ZindleRandomizedNotification preset;
};

TEST_F(ZindleRandomizedNotificationTest, ItAsksForItsSetupOnlyWhileItsSourceHoldsAPair) {
  std::optional<zindle::NotificationOptions> options = zindle::NotificationOptions{{"a", "b"}};
  ASSERT_TRUE(preset.OnRescheduleRequest(options).has_value());
  EXPECT_EQ(preset.OnRescheduleRequest(options)->FirstTriggerInSeconds, 60);
  EXPECT_FALSE(options.has_value());
  // An empty list and a missing source both give no setup, and without a source the texts are
  // empty strings.
  texts->Presets.clear();
  EXPECT_FALSE(preset.OnRescheduleRequest(options).has_value());
  preset.TextSource = nullptr;
  EXPECT_FALSE(preset.OnRescheduleRequest(options).has_value());
  EXPECT_EQ(preset.GetLocalizedTitleString(), "");
  EXPECT_EQ(preset.GetLocalizedTextString(), "");
}

TEST_F(ZindleRandomizedNotificationTest, PairsRotateThroughOneShuffleWithMatchingTitlesAndTextsThenReshuffle) {
  engine::Random::InitState(3);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::set<char> seen;
    for (int i = 0; i < 3; ++i) {
      const auto [title, text] = Next();
      ASSERT_GE(title.size(), 7u);
      // The letter stands at index 6 in "Title A" and at index 5 in "Text A"; the size check above
      // keeps the first access in range.
      const char key = title[6];
      EXPECT_EQ(text[5], key) << title << " / " << text;
      seen.insert(key);
    }
    EXPECT_EQ(seen.size(), 3u) << "every pair once per rotation";
    // After three turns the index has wrapped to 0, which is where the next round shuffles again.
    EXPECT_EQ(texts->Index, 0);
  }
}

TEST_F(ZindleRandomizedNotificationTest, TheSameSeedGivesTheSameOrder) {
  std::vector<std::string> first, second;
  // The shuffle reorders the list in place, so a repeat needs the original order and the index
  // restored as well as the seed. Six turns cover two rotations and therefore two shuffles.
  const auto original = texts->Presets;
  engine::Random::InitState(11);
  for (int i = 0; i < 6; ++i) first.push_back(Next().first);
  texts->Presets = original;
  texts->Index = 0;
  engine::Random::InitState(11);
  for (int i = 0; i < 6; ++i) second.push_back(Next().first);
  EXPECT_EQ(first, second);
}

TEST_F(ZindleRandomizedNotificationTest, AnIndexLeftOutsideAShrunkListStartsANewRotation) {
  // Index 2 lies outside a list of one. The list is cut before any shuffle, so pair A is the one
  // left, and shuffling a single pair cannot change the result.
  texts->Index = 2;
  texts->Presets.resize(1);
  const auto [title, text] = Next();
  // No campaign data is loaded in this test, so the placeholders take 100 and 101.
  EXPECT_EQ(title, "Title A 100");
  EXPECT_EQ(text, "Text A 101");
}

TEST_F(ZindleRandomizedNotificationTest, TheLevelPlaceholdersAreFilledAndUnknownOnesSentAsWritten) {
  // Without campaign data: 100 and 101.
  EXPECT_EQ(ZindleRandomizedNotification::FillParameters("{[LVL]}/{[LVL_NEXT]}"), "100/101");
  Load();
  // The index counts from zero: 4 is shown as level 5, and the next one as 6.
  zindle::SaveData::CampaignData()->SetCurrentCampaignLevelIndex(4);
  // Only the exact tokens are replaced. An unknown name, inner spaces or a missing end leave the
  // text as it is, and in "{{[LVL]}}" the inner token becomes 5 while the outer braces stay,
  // giving "{5}".
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Level {[LVL]}, then {[LVL_NEXT]}", "Level 5, then 6"},
      {"{[LVL]}{[LVL]}", "55"},
      {"{[NAME]} on {[LVL]}", "{[NAME]} on 5"},
      {"{0} {1:D2} {[LVL", "{0} {1:D2} {[LVL"},
      {"{[]} {[ LVL ]} {{[LVL]}}", "{[]} {[ LVL ]} {5}"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ZindleRandomizedNotification::FillParameters(c.text), c.expected) << c.text;
  // The largest int plus 1 and plus 2 no longer fits an int, so the level must be computed in a
  // wider type to give these numbers.
  zindle::SaveData::CampaignData()->SetCurrentCampaignLevelIndex(std::numeric_limits<int>::max());
  EXPECT_EQ(ZindleRandomizedNotification::FillParameters("{[LVL]} {[LVL_NEXT]}"), "2147483648 2147483649");
}

}  // namespace
