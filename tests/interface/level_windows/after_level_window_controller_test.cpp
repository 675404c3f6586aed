// The after-level window: what it shows for the finished level, what each way of claiming
// credits and returns, that one opening credits once, and its road through the window queue.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interface/level_windows/queued_level_windows.h"
#include "tests/interface/level_windows/level_window_test_support.h"

namespace levelwindowtest {
namespace {

// ---- what the window shows ----

struct LayoutCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold only
  // letters, digits or underscores.
  const char* name;
  float multiplier;
  bool bonus;
  int levelIndex;
  // True when the video and decline buttons stand in for the plain claim button; the two layouts
  // exclude each other.
  bool offersVideo;
  const char* multiplierText;
  const char* levelText;
};

// Each LayoutCase runs as its own test with a fresh fixture, so no window or balance carries over
// between cases.
class AfterLevelLayoutTest : public LevelWindowTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AfterLevelLayoutTest, ShowsTheLevelTheRewardAndTheWaysToClaim) {
  const LayoutCase& c = GetParam();
  DefineAfterLevel();
  StartManager();
  Answer closed;
  ASSERT_NE(Open("AfterLevel", AfterLevel(120.0, c.multiplier, c.levelIndex, c.bonus), closed), nullptr);

  EXPECT_EQ(Active(afterLevel.claim), !c.offersVideo);
  EXPECT_EQ(Active(afterLevel.video), c.offersVideo);
  EXPECT_EQ(Active(afterLevel.decline), c.offersVideo);
  EXPECT_EQ(afterLevel.multiplier->text(), c.multiplierText);
  EXPECT_EQ(afterLevel.levelNumber->text(), c.levelText);
  // Only the display made for this kind of level shows, with the base amount.
  EXPECT_EQ(afterLevel.bonusDisplay->activeSelf(), c.bonus);
  EXPECT_EQ(afterLevel.normalDisplay->activeSelf(), !c.bonus);
  // The display shows 120 even at multiplier 2, so the multiplier appears only in its own text and
  // is not worked into the amount.
  EXPECT_EQ((c.bonus ? afterLevel.bonusAmount : afterLevel.normalAmount)->DoubleAmount(), 120.0);
  // Opening alone must not answer the caller; the callback is kept for the close.
  EXPECT_EQ(closed.calls, 0);
}

// 1.49 and 1.5 pin the limit, and 1.5 itself already offers the video. The multiplier text drops
// trailing zeros, so 2.0 reads "x2", and level index 3 reads "Level 4". Bonus levels appear on
// both sides of the limit, as the kind of level does not decide the buttons.
INSTANTIATE_TEST_SUITE_P(
    Levels, AfterLevelLayoutTest,
    ::testing::Values(LayoutCase{"JustBelowTheVideoMultiplier", 1.49f, false, 0, false, "x1.49", "Level 1"},
                      LayoutCase{"AtTheVideoMultiplier", 1.5f, false, 3, true, "x1.5", "Level 4"},
                      LayoutCase{"BonusLevelWholeMultiplier", 2.0f, true, 9, true, "x2", "Level 10"},
                      LayoutCase{"BonusLevelPlainClaim", 1.0f, true, 41, false, "x1", "Level 42"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- claiming ----

enum class Way { Claim, Decline, Video };

struct ClaimCase {
  const char* name;
  double base;
  float multiplier;
  Way way;
  // The amount added, without the 50 coins the fixture starts with.
  double credited;
  // What the result must report. It stays false for a decline, even though a multiplier of 3 was
  // on offer.
  bool multiplied;
};

class AfterLevelClaimTest : public LevelWindowTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(AfterLevelClaimTest, CreditsTheCoinsFliesThemInFromTheClaimButtonAndReturnsTheBaseAmount) {
  const ClaimCase& c = GetParam();
  DefineAfterLevel();
  StartManager();
  // Connected before the press, since only fly-ins signalled from then on are recorded.
  RecordFlyIns();
  Answer closed;
  ASSERT_NE(Open("AfterLevel", AfterLevel(c.base, c.multiplier, 2), closed), nullptr);
  EXPECT_EQ(Sounds(), (Log{"Reward_Show"}));

  switch (c.way) {
    case Way::Claim:
      Press(afterLevel.claim);
      break;
    case Way::Decline:
      Press(afterLevel.decline);
      break;
    case Way::Video:
      Press(afterLevel.video);
      // The press only sends the request under the button's location id; the credit waits for
      // Finish with the same id.
      EXPECT_EQ(ads->rewardedRequests, (Log{kAfterLevelVideo}));
      EXPECT_EQ(Coins(), 50.0) << "nothing is credited before the video has been watched";
      ads->Finish(std::string(kAfterLevelVideo), true);
      break;
  }

  // The balance starts at 50, so the tripled case ends at 50 + 100 * 3 = 350.
  EXPECT_DOUBLE_EQ(Coins(), 50.0 + c.credited);
  // The counters catch up through the fly-in, which starts where the claim button is.
  EXPECT_EQ(ShownCoins(), 50.0);
  ASSERT_EQ(flyIns.size(), 1u);
  EXPECT_EQ(flyIns[0].from, 50.0);
  EXPECT_DOUBLE_EQ(flyIns[0].to, 50.0 + c.credited);
  ASSERT_TRUE(flyIns[0].position.has_value());
  // The place the template gave the claim button. It also holds for the decline and video cases,
  // where that button is hidden, so its position must be read whether it is active or not.
  EXPECT_EQ(*flyIns[0].position, glm::vec3(30.0f, -40.0f, 0.0f));
  EXPECT_EQ(flyIns[0].delay, 0.0f);
  EXPECT_EQ(Sounds(), (Log{"Reward_Show", "Reward_Claim"}));

  ASSERT_EQ(closed.calls, 1);
  const AfterLevelResult* result = closed.As<AfterLevelResult>();
  ASSERT_NE(result, nullptr);
  // The result keeps the base and the multiplier apart: the tripled case returns 100, 3 and true,
  // not 300.
  EXPECT_EQ(result->BaseClaimAmount.Value, c.base);
  EXPECT_EQ(result->BaseClaimAmount.CurrencyDefinition, coins);
  EXPECT_EQ(result->VideoMultiplier, c.multiplier);
  EXPECT_EQ(result->Multiplied, c.multiplied);
}

// 1.7f is slightly more than 1.7, so 35 * 1.7f gives about 59.5000017. The expected value is
// computed in the same way, because a plain 59.5 would fail the comparison.
INSTANTIATE_TEST_SUITE_P(Ways, AfterLevelClaimTest,
                         ::testing::Values(ClaimCase{"PlainClaim", 100.0, 1.2f, Way::Claim, 100.0, false},
                                           ClaimCase{"VideoTripled", 100.0, 3.0f, Way::Video, 300.0, true},
                                           ClaimCase{"Declined", 100.0, 3.0f, Way::Decline, 100.0, false},
                                           // The float multiplier widened to double, with no rounding.
                                           ClaimCase{"VideoWithAFractionalMultiplier", 35.0, 1.7f, Way::Video,
                                                     35.0 * static_cast<double>(1.7f), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The plain fixture under a name of its own, for tests that take no parameter.
class AfterLevelWindowTest : public LevelWindowTest {};

TEST_F(AfterLevelWindowTest, WithoutACurrencyServiceNothingIsReportedAsClaimed) {
  DefineAfterLevel();
  StartManager();
  Answer closed;
  Open("AfterLevel", AfterLevel(100.0, 1.0f), closed);
  // Removed only after opening, so the window opens normally and just the claim meets the missing
  // service. From here on currencies points at a destroyed component, so Coins and ShownCoins must
  // not be called in this test.
  engine::DestroyImmediate(currencies->GetGameObject());

  Press(afterLevel.claim);
  ASSERT_EQ(closed.calls, 1);
  // The window still closes and answers once, but the null tells the caller that no claim took
  // place.
  EXPECT_EQ(closed.As<AfterLevelResult>(), nullptr);
  EXPECT_TRUE(flyIns.empty());
}

TEST_F(AfterLevelWindowTest, AVideoNotWatchedToTheEndLeavesTheWindowOpenWithDeclineAvailable) {
  DefineAfterLevel();
  StartManager();
  Answer closed;
  Open("AfterLevel", AfterLevel(100.0, 2.0f), closed);

  Press(afterLevel.video);
  // An unfinished video must not use up the one claim of this opening, or the decline below would
  // credit nothing.
  ads->Finish(std::string(kAfterLevelVideo), false);
  EXPECT_EQ(closed.calls, 0);
  EXPECT_EQ(Coins(), 50.0);
  EXPECT_TRUE(Active(afterLevel.decline));

  Press(afterLevel.decline);
  // 50 + 100: the decline pays the base amount without the multiplier of 2.
  EXPECT_EQ(Coins(), 150.0);
  ASSERT_NE(closed.As<AfterLevelResult>(), nullptr);
  EXPECT_FALSE(closed.As<AfterLevelResult>()->Multiplied);
}

// ---- one claim per opening ----

TEST_F(AfterLevelWindowTest, ADeclineBeforeTheLatchedVideoResultCreditsOnceAndTheLateVideoNothing) {
  // An animated close keeps the window up (and listening) while it closes.
  DefineAfterLevel(1);
  StartManager();
  Answer closed;
  WindowDetailPtr record = Open("AfterLevel", AfterLevel(100.0, 3.0f), closed);
  ASSERT_NE(record, nullptr);
  // The test reports the end of the opening animation itself; the record must be Opened before the
  // presses, so that the close starts from a settled window.
  ReportOpen(record);
  ASSERT_EQ(record->State(), windowtest::State::Opened);

  Press(afterLevel.video);
  // Pressed while the video request is still unanswered, so two claims now compete for the same
  // opening.
  Press(afterLevel.decline);
  EXPECT_EQ(Coins(), 150.0);
  EXPECT_EQ(record->State(), windowtest::State::Closing);
  // Nothing to press while the close runs.
  EXPECT_FALSE(Active(afterLevel.claim));
  EXPECT_FALSE(Active(afterLevel.decline));
  EXPECT_FALSE(Active(afterLevel.video));
  EXPECT_FALSE(afterLevel.normalDisplay->activeSelf());
  EXPECT_FALSE(afterLevel.bonusDisplay->activeSelf());

  // The video's result was on its way; it arrives while the window closes.
  ads->Finish(std::string(kAfterLevelVideo), true);
  // A decline event raised once more, past the hidden button.
  afterLevel.decline->onClick().Invoke();
  // Still 150. Had the late video been credited as well, 100 * 3 more would make 450.
  EXPECT_EQ(Coins(), 150.0);
  EXPECT_EQ(Sounds(), (Log{"Reward_Show", "Reward_Claim"}));

  // Ends the close that was held up. The answer must carry the decline's result, not one replaced
  // by the video.
  ReportClose(record);
  ASSERT_EQ(closed.calls, 1);
  ASSERT_NE(closed.As<AfterLevelResult>(), nullptr);
  EXPECT_FALSE(closed.As<AfterLevelResult>()->Multiplied);
}

TEST_F(AfterLevelWindowTest, AReusedWindowClaimsAgainInItsNextOpening) {
  // LoadAndStore keeps the closed window for the next opening, so state left over from the first
  // claim would show in the second.
  DefineAfterLevel(-1, zindle::WindowPreloadSetting::LoadAndStore);
  StartManager();
  Answer first;
  Open("AfterLevel", AfterLevel(100.0, 1.0f, 0), first);
  zindle::AfterLevelWindowController* window = afterLevel.window;
  Press(afterLevel.claim);
  ASSERT_EQ(first.calls, 1);

  Answer second;
  Open("AfterLevel", AfterLevel(20.0, 1.0f, 1), second);
  ASSERT_EQ(afterLevel.window, window) << "the pooled window is the one that opens again";
  // The claimed mark has to be cleared on each opening; left set, it would block the claim below.
  EXPECT_FALSE(window->HasClaimed());
  EXPECT_TRUE(Active(afterLevel.claim));
  EXPECT_EQ(afterLevel.levelNumber->text(), "Level 2");
  Press(afterLevel.claim);
  // 50 + 100 from the first opening + 20 from the second.
  EXPECT_EQ(Coins(), 170.0);
  ASSERT_EQ(second.calls, 1);
  ASSERT_NE(second.As<AfterLevelResult>(), nullptr);
  EXPECT_EQ(second.As<AfterLevelResult>()->BaseClaimAmount.Value, 20.0);
}

// ---- contexts that cannot be shown ----

TEST_F(AfterLevelWindowTest, AContextThatCannotBePreparedClosesAtOnceWithoutResultOrCredit) {
  DefineAfterLevel();
  StartManager();
  struct Case {
    const char* name;
    std::any context;
  };
  // The first three fail on the context itself: empty, null, or a pointer of another type. The
  // last has the right type, but its currency "pearls" is not among the fixture's definitions.
  const Case cases[] = {
      {"no context", std::any()},
      {"a null context", std::shared_ptr<AfterLevelContext>()},
      {"a context of another kind", std::make_shared<RestartLevelContext>()},
      {"an amount of no currency",
       std::make_shared<AfterLevelContext>(zindle::CurrencyAmountDouble("pearls", 100.0), 2.0f, 0, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer closed;
    // Open returns null because the window has already closed during the call, so the callback has
    // run before the next line.
    EXPECT_EQ(Open("AfterLevel", c.context, closed), nullptr);
    EXPECT_EQ(closed.calls, 1);
    EXPECT_FALSE(closed.result.has_value());
    EXPECT_FALSE(IsOpen("AfterLevel"));
  }
  // Checked once after the loop, so a credit from any of the four cases would show.
  EXPECT_EQ(Coins(), 50.0);
}

TEST_F(AfterLevelWindowTest, WithoutAClaimButtonTheClaimStillCreditsAndCloses) {
  DefineAfterLevel();
  StartManager();
  RecordFlyIns();
  Answer closed;
  Open("AfterLevel", AfterLevel(100.0, 3.0f), closed);
  // Cleared after opening, so only the claim has to cope without the button it takes the fly-in
  // position from.
  afterLevel.window->ClaimButton.Reset();

  Press(afterLevel.decline);
  EXPECT_EQ(Coins(), 150.0);
  ASSERT_EQ(flyIns.size(), 1u);
  // No button means no position at all, which differs from a position at the origin.
  EXPECT_FALSE(flyIns[0].position.has_value());
  EXPECT_EQ(closed.calls, 1);
}

// ---- through the window queue ----

TEST_F(AfterLevelWindowTest, TheLevelManagersRequestIsAnsweredWithTheContextAndTheResult) {
  DefineAfterLevel();
  StartManager();
  zindle::QueuedLevelWindows windows;
  zindle::AfterLevelRequest request;
  request.BaseClaim = 100.0;
  request.Multiplier = 3.0f;
  request.LevelIndex = 6;
  request.IsBonusLevel = true;

  int answers = 0;
  std::optional<AfterLevelResult> result;
  // Starts at -1, a value the request does not use, so a 6 proves that the context came back with
  // the answer.
  int levelIndex = -1;
  // Both arguments may be null, so each is tested before use. The result is copied because the
  // checks run after the callback has returned.
  windows.RequestAfterLevel(request, [&](AfterLevelContext* context, AfterLevelResult* r) {
    ++answers;
    if (context != nullptr) levelIndex = context->LevelIndex;
    if (r != nullptr) result = *r;
  });
  ASSERT_TRUE(IsOpen("AfterLevel"));
  EXPECT_EQ(afterLevel.levelNumber->text(), "Level 7");
  EXPECT_TRUE(afterLevel.bonusDisplay->activeSelf());

  Press(afterLevel.video);
  ads->Finish(std::string(kAfterLevelVideo), true);
  // 50 + 100 * 3: the request's multiplier applies here as it does for a window opened directly.
  EXPECT_EQ(Coins(), 350.0);
  ASSERT_EQ(answers, 1);
  EXPECT_EQ(levelIndex, 6);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->BaseClaimAmount.Value, 100.0);
  EXPECT_EQ(result->VideoMultiplier, 3.0f);
  EXPECT_TRUE(result->Multiplied);
}

}  // namespace
}  // namespace levelwindowtest
