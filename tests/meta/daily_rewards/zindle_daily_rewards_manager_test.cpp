// The game's daily rewards: the first-run timer, both reset modes, the claim (index, week, credit,
// multiplier, event, timer), the saved state it leaves, and the remote reset hours.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/util/date_time.h"
#include "tests/support/daily_rewards_fixture.h"

namespace {

using namespace zindle;
using daily_test::DailyRewardsTest;

// Runs the manager against a clock the tests move by hand: a claim pays the current day, advances
// the saved index and starts a timer, and the next reward is claimable once that timer has run
// out. StartManager takes a callback whose field changes count for the first enable, for example
// an InitialTimerDuration of 0 to do without the first-run wait; Skip and FrameAtLocal then move
// time. Results are read back from the saved state, the credited sum, the recorded claims and the
// timer service. The week used here pays 10 on its first day, 20 on the second and so on up to 70
// on the seventh.
class DailyRewardsManagerTest : public DailyRewardsTest {
 protected:
  // What the manager's signals dispatched; they may fire until the teardown has destroyed it.
  std::vector<bool> signalled;
};

// The amount of the week's reward at a position.
double WeekCoins(ADailyRewardsManager& m, std::size_t index) {
  // The bounds check comes before the access, and dynamic_cast turns a null or differently typed
  // entry into a null pointer. These cases end as -1.0, an amount no test expects, so a broken
  // week fails a comparison instead of crashing the run.
  const auto& week = m.CurrentWeekRewards();
  auto* coins = index < week.size() ? dynamic_cast<CurrencyRewardInstance*>(week[index].get()) : nullptr;
  return coins != nullptr ? coins->Amount : -1.0;
}

TEST_F(DailyRewardsManagerTest, TheFirstRewardIsClaimable900SecondsAfterTheDeferredEnable) {
  MakeManager();
  Frame();
  EXPECT_FALSE(timers->IsTimerDefined(daily_test::kTimerID)) << "nothing runs before the game has loaded";
  // Connected before the game starts, so a signal raised during the enable itself would be
  // recorded too. The single true at the end shows there was none.
  manager->OnClaimStateChangeSignal().Connect(this, 5,
                                              [&](bool claimable) { signalled.push_back(claimable); });
  StartGame();
  EXPECT_FALSE(manager->Claimable());
  EXPECT_TRUE(timers->IsTimerRunning(daily_test::kTimerID));
  // 898 falls just short of the 900 seconds and 898 + 2 reaches them, which brackets the moment
  // without tying the test to an exact frame.
  Skip(898.0);
  EXPECT_FALSE(manager->Claimable());
  Skip(2.0);
  EXPECT_TRUE(manager->Claimable());
  EXPECT_EQ(signalled, std::vector<bool>{true});
}

TEST_F(DailyRewardsManagerTest, WithoutAFirstRunWaitTheFirstRewardIsClaimableAtOnce) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  EXPECT_TRUE(manager->Claimable());
  ASSERT_TRUE(Claim());
  EXPECT_FALSE(manager->Claimable());
}

TEST_F(DailyRewardsManagerTest, ANewEnableFollowsTheRunningTimerInsteadOfStartingTheFirstRunWait) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  ASSERT_TRUE(Claim());
  manager->GetGameObject()->SetActive(false);
  // The timer keeps running while the object is inactive. The claim started 79,200 seconds (22
  // hours), so about 79,100 must be left after the new enable; a restarted timer would show nearly
  // the full 79,200 and miss the tolerance of one second.
  Skip(100.0);
  manager->GetGameObject()->SetActive(true);
  Frame();
  EXPECT_FALSE(manager->Claimable());
  TimeSpan left;
  ASSERT_TRUE(timers->GetRemainingTimeSpan(daily_test::kTimerID, left));
  EXPECT_NEAR(left.TotalSeconds(), 79'200.0 - 100.5, 1.0);
}

TEST_F(DailyRewardsManagerTest, InTimeoutModeAClaimAtEightMakesTheNextRewardClaimableAtSixTheNextDay) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  // Timeout mode counts 22 hours from the claim, whatever the reset hours say: 8:00 + 22 h is 6:00
  // on day 2. The checks sit one minute before that and one second after it.
  FrameAtLocal(1, 8, 0);
  ASSERT_TRUE(Claim());
  FrameAtLocal(2, 5, 59);
  EXPECT_FALSE(manager->Claimable());
  FrameAtLocal(2, 6, 0, 1);
  EXPECT_TRUE(manager->Claimable());
}

// A local clock time with the seconds expected from it to the next reset under these hours.
struct ResetHourCase {
  std::vector<int> hours;
  int hour;
  int minute;
  double seconds;
};

TEST_F(DailyRewardsManagerTest, TheResetHourScheduleWaitsForTheNearestHourAndAWholeDayWhenItIsThatHourNow) {
  StartManager();
  // The order of the hours does not matter, as {6, 18} and {18, 6} show. Once the last hour of the
  // day has passed, the wait runs to the first one of the next day: from 19:30 it is 4.5 h to
  // midnight plus 6 h, so 10.5 h. The hour 24 is the midnight that ends the day, one hour away at
  // 23:00.
  const ResetHourCase cases[] = {
      {{0}, 23, 50, 600.0},
      {{6, 18}, 12, 0, 6 * 3600.0},
      {{18, 6}, 12, 0, 6 * 3600.0},
      {{6, 18}, 19, 30, 10.5 * 3600.0},
      {{24}, 23, 0, 3600.0},
      // Exactly at a reset hour: the one just reached, so a whole day (no zero-length period).
      {{0}, 0, 0, 86'400.0},
      {{6, 18}, 18, 0, 12 * 3600.0},
  };
  for (const ResetHourCase& c : cases) {
    // Assigned on the running manager: the hours are read at the calculation, so no new start is
    // needed between cases.
    manager->ResetHours = c.hours;
    const DateTime at(daily_test::DailyRewardsTest::LocalTicks(0, c.hour, c.minute), DateTimeKind::Local);
    EXPECT_DOUBLE_EQ(manager->GetExpirationDurationForSpecificTime(at), c.seconds)
        << c.hour << ":" << c.minute << " with " << c.hours.size() << " hours";
  }
}

TEST_F(DailyRewardsManagerTest, UnusableResetHoursFallBackToMidnight) {
  StartManager();
  const DateTime at(daily_test::DailyRewardsTest::LocalTicks(0, 23, 0), DateTimeKind::Local);
  // One bad entry discards the whole list. If the 12 in {-1, 12} were kept, the wait from 23:00
  // would be 13 hours; 3600 seconds can only mean midnight.
  for (const std::vector<int>& hours : {std::vector<int>{}, std::vector<int>{25}, std::vector<int>{-1, 12}}) {
    manager->ResetHours = hours;
    EXPECT_DOUBLE_EQ(manager->GetExpirationDurationForSpecificTime(at), 3600.0);
  }
}

TEST_F(DailyRewardsManagerTest, AClaimExactlyAtTheResetHourWaitsAWholeDay) {
  StartManager([](ZindleDailyRewardsManager& m) {
    m.InitialTimerDuration = 0.0f;
    m.ResetMode = ResetModes::SpecificLocalTime;
  });
  // The clock takes UTC, so the local offset is subtracted to land on local midnight to the tick.
  clock->SetUtcTicks(daily_test::DailyRewardsTest::LocalTicks(1, 0, 0) - daily_test::kLocalOffset);
  ASSERT_TRUE(Claim());
  Skip(1.0);
  EXPECT_FALSE(manager->Claimable()) << "a second reward in the same period";
  // The claim at 00:00 runs to the next 00:00, so 23:59:58 on the same day still waits and one
  // second past midnight on day 2 does not.
  FrameAtLocal(1, 23, 59, 58);
  EXPECT_FALSE(manager->Claimable());
  FrameAtLocal(2, 0, 0, 1);
  EXPECT_TRUE(manager->Claimable());
}

TEST_F(DailyRewardsManagerTest, TheLocalModeReadsTheLocalClockAndTheGlobalModeTheUtcClock) {
  StartManager([](ZindleDailyRewardsManager& m) {
    m.InitialTimerDuration = 0.0f;
    m.ResetMode = ResetModes::SpecificLocalTime;
  });
  // Local 00:30 is 23:30 UTC: midnight is nearly a day away locally, half an hour away in UTC.
  clock->SetUtcTicks(daily_test::DailyRewardsTest::LocalTicks(1, 0, 30) - daily_test::kLocalOffset);
  ASSERT_TRUE(Claim());
  TimeSpan left;
  ASSERT_TRUE(timers->GetRemainingTimeSpan(daily_test::kTimerID, left));
  EXPECT_NEAR(left.TotalSeconds(), 23.5 * 3600.0, 1.0);

  // The second claim needs a claimable reward, so the timer of 23.5 hours is expired by hand
  // instead of being waited out. The frame runs before the mode changes, which leaves the new mode
  // to act on the next claim alone.
  timers->ExpireActiveTimer(daily_test::kTimerID, true, true);
  Frame();
  manager->ResetMode = ResetModes::SpecificGlobalTime;
  clock->SetUtcTicks(daily_test::DailyRewardsTest::LocalTicks(2, 0, 30) - daily_test::kLocalOffset);
  ASSERT_TRUE(Claim());
  ASSERT_TRUE(timers->GetRemainingTimeSpan(daily_test::kTimerID, left));
  EXPECT_NEAR(left.TotalSeconds(), 1800.0, 1.0);
}

TEST_F(DailyRewardsManagerTest, AClaimCreditsTheRewardMovesToTheNextDayRestartsTheTimerAndRaisesTheEvent) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  std::vector<RewardFeedback> callbacks;
  ASSERT_TRUE(manager->ClaimReward(callbacks, 1.0f));
  // Checked before the callback is run: the claim itself pays, and the callback it hands back
  // holds the feedback for the caller to play later.
  EXPECT_EQ(Credited(), 10.0);
  ASSERT_EQ(callbacks.size(), 1u);
  callbacks[0](std::nullopt);
  EXPECT_EQ(services->sounds.size(), 1u) << "the feedback plays when the window runs it";
  EXPECT_EQ(claims, (std::vector<Claimed>{{0, 0, 10.0}}));
  EXPECT_EQ(Saved().RewardIndex, 1);
  EXPECT_EQ(Saved().LifetimeRewardIndex, 1);
  EXPECT_FALSE(manager->Claimable());
  EXPECT_TRUE(timers->IsTimerRunning(daily_test::kTimerID));
  // The expected ticks are narrowed to float, which has 24 significant bits and rounds large tick
  // counts. The match therefore holds to that precision, not to the single tick.
  EXPECT_EQ(Saved().RewardOpenedTicks, static_cast<float>(timers->GetCurrentLocalTicks()));
  EXPECT_EQ(zindle::SaveData::AppData()->GetDirtyFlag(), DirtyFlag::OnEndOfFrame);
}

TEST_F(DailyRewardsManagerTest, AClaimWhileNotClaimableChangesNothingAndEmptiesTheList) {
  StartManager();
  // The list starts with one entry, so finding it empty afterwards proves that a refused claim
  // clears it rather than leaving old feedback to be played.
  std::vector<RewardFeedback> callbacks{[](std::optional<glm::vec3>) {}};
  EXPECT_FALSE(manager->ClaimReward(callbacks, 2.0f));
  EXPECT_TRUE(callbacks.empty());
  EXPECT_EQ(Credited(), 0.0);
  EXPECT_TRUE(claims.empty());
  EXPECT_EQ(Saved().RewardIndex, 0);
  // The refused claim asked for a multiplier of 2; the reward still holds 10, so the multiplier is
  // not applied before the claimable check.
  EXPECT_EQ(WeekCoins(*manager, 0), 10.0);
}

TEST_F(DailyRewardsManagerTest, TwoClaimsInOneFrameGrantOnce) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  EXPECT_TRUE(Claim());
  // No frame runs between the two calls, so the first claim has to end the claimable state itself
  // and cannot leave that to an update.
  EXPECT_FALSE(Claim());
  EXPECT_EQ(Credited(), 10.0);
  EXPECT_EQ(claims.size(), 1u);
}

TEST_F(DailyRewardsManagerTest, AMultipliedClaimCreditsTheMultipliedSumAndKeepsItInTheSavedWeek) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  ASSERT_TRUE(Claim(2.0f));
  EXPECT_EQ(Credited(), 20.0);
  EXPECT_EQ(claims.front().coins, 20.0);
  // The multiplier is written into the reward of the saved week, so reading the first day again
  // gives 20 instead of the defined 10.
  EXPECT_EQ(WeekCoins(*manager, 0), 20.0);
}

TEST_F(DailyRewardsManagerTest, AwayForThreePeriodsOnlyOneRewardIsClaimable) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  ASSERT_TRUE(Claim());
  // Three periods pass, yet one claim uses them up: the other two are not owed, and a full new
  // period starts at that claim. The sum of 30 is day one's 10 plus day two's 20.
  Skip(3 * 79'200.0);
  ASSERT_TRUE(Claim());
  EXPECT_FALSE(Claim());
  Skip(79'199.0);
  EXPECT_FALSE(manager->Claimable());
  Skip(2.0);
  EXPECT_TRUE(manager->Claimable());
  EXPECT_EQ(Credited(), 30.0);
}

TEST_F(DailyRewardsManagerTest, TheSeventhClaimStartsANewWeekOfFreshRewards) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  // A copy, not a reference. Its shared pointers keep the old rewards alive, so a new reward
  // cannot land at a freed address and compare equal to an old one below.
  const std::vector<std::shared_ptr<IRewardInstance>> firstWeek = manager->CurrentWeekRewards();
  for (int day = 0; day < 7; ++day) {
    ASSERT_TRUE(Claim()) << day;
    Skip(79'201.0);
  }
  ASSERT_EQ(claims.size(), 7u);
  // Positions count from zero, so the seventh claim reports 6 and pays 70; 10 + 20 + ... + 70 is
  // 280. The week's index then wraps to 0 while the lifetime count goes on to 7.
  EXPECT_EQ(claims.back(), (Claimed{6, 6, 70.0}));
  EXPECT_EQ(Credited(), 280.0);
  EXPECT_EQ(Saved().RewardIndex, 0);
  EXPECT_EQ(Saved().LifetimeRewardIndex, 7);
  const auto& newWeek = manager->CurrentWeekRewards();
  ASSERT_EQ(newWeek.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_NE(newWeek[i], firstWeek[i]) << i;
    EXPECT_FALSE(dynamic_cast<ARewardInstance&>(*newWeek[i]).IsClaimed()) << i;
  }
  ASSERT_TRUE(Claim());
  EXPECT_EQ(claims.back(), (Claimed{0, 7, 10.0}));
}

TEST_F(DailyRewardsManagerTest, ADifferentNumberOfDefinitionsRemakesTheWeekAndKeepsTheIndexWhileItFits) {
  StartManager();
  Saved().RewardIndex = 3;
  // The saved week has seven rewards, so a list of six no longer matches and the week is remade on
  // the next read. Index 3 still fits into 0 to 5 and is kept; with three definitions it does not
  // fit into 0 to 2 and goes back to 0.
  manager->DailyRewards.pop_back();
  EXPECT_EQ(manager->CurrentWeekRewards().size(), 6u);
  EXPECT_EQ(Saved().RewardIndex, 3);
  manager->DailyRewards.resize(3);
  ASSERT_NE(manager->CurrentReward(), nullptr);
  EXPECT_EQ(Saved().RewardIndex, 0) << "past the shorter week: a new week";
  EXPECT_EQ(manager->CurrentWeekRewards().size(), 3u);
}

TEST_F(DailyRewardsManagerTest, ASavedIndexBelowZeroOrASavedWeekOfTheWrongKindStartsANewWeek) {
  StartManager();
  Saved().RewardIndex = -4;
  // True because the index could be repaired and a reward exists. Without definitions the same
  // call returns false.
  EXPECT_TRUE(manager->ValidateRewardIndex());
  EXPECT_EQ(Saved().RewardIndex, 0);

  Saved().RewardIndex = 2;
  (*Saved().WeeklyGeneratedRewards)[1] = nullptr;
  // Reading the week is what remakes it: a null entry left in place would give -1 here, not the 20
  // of day two.
  EXPECT_EQ(WeekCoins(*manager, 1), 20.0);
  EXPECT_EQ(Saved().RewardIndex, 2) << "the week is remade, the day kept";
}

TEST_F(DailyRewardsManagerTest, ASavedLifetimeCountAtTheTopStaysThereWhenClaimed) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  // One more would overflow the int, which is undefined behaviour, so the count stops at its
  // maximum. The event carries the count from before the claim, here the same number.
  Saved().LifetimeRewardIndex = std::numeric_limits<int>::max();
  ASSERT_TRUE(Claim());
  EXPECT_EQ(Saved().LifetimeRewardIndex, std::numeric_limits<int>::max());
  EXPECT_EQ(claims.back().lifetimeIndex, std::numeric_limits<int>::max());
}

TEST_F(DailyRewardsManagerTest, WithoutDefinitionsThereIsNoRewardAndNothingToClaim) {
  StartManager([](ZindleDailyRewardsManager& m) {
    m.DailyRewards.clear();
    m.InitialTimerDuration = 0.0f;
  });
  EXPECT_EQ(manager->CurrentReward(), nullptr);
  EXPECT_FALSE(manager->ValidateRewardIndex());
  EXPECT_FALSE(Claim());
  EXPECT_TRUE(claims.empty());
}

TEST_F(DailyRewardsManagerTest, TheRemoteValueReplacesTheResetHoursOnlyWhenItIsSound) {
  // Set before the start, because the manager takes the remote value while it starts and it has to
  // win over the {3} set in the callback.
  remote.values["daily_rewards"] = R"({"reset_hrs": [6, 18]})";
  StartManager([](ZindleDailyRewardsManager& m) { m.ResetHours = {3}; });
  EXPECT_EQ(manager->ResetHours, (std::vector<int>{6, 18}));

  EXPECT_TRUE(manager->TakeRemoteConfig("{}"));
  EXPECT_EQ(manager->ResetHours, std::vector<int>{0});
  // {3} differs from the midnight default and from the hours in the refused texts, so a silent
  // fallback or a partly taken list would show.
  manager->ResetHours = {3};
  for (const char* refused :
       {R"({"reset_hrs": []})", R"({"reset_hrs": null})", R"({"reset_hrs": [30]})", "[6]", "six"}) {
    EXPECT_FALSE(manager->TakeRemoteConfig(refused)) << refused;
    EXPECT_EQ(manager->ResetHours, std::vector<int>{3}) << refused;
  }
}

TEST_F(DailyRewardsManagerTest, AnAbsentRemoteValueKeepsTheEditorHours) {
  StartManager([](ZindleDailyRewardsManager& m) { m.ResetHours = {3}; });
  EXPECT_EQ(manager->ResetHours, std::vector<int>{3});
}

TEST_F(DailyRewardsManagerTest, TheReminderSwitchIsSavedAndSignalled) {
  StartManager();
  manager->SignalNotificationEnabledChanged().Connect(this, 6, [&](bool on) { signalled.push_back(on); });
  manager->SetIsNotificationEnabled(true);
  // This setter does not raise the signal connected above: the record still ends with a single
  // true.
  manager->SetHasUserDecidedAboutNotification(true);
  EXPECT_TRUE(Saved().IsNotificationEnabled);
  EXPECT_TRUE(Saved().HasUserDecidedAboutNotification);
  EXPECT_TRUE(manager->IsNotificationEnabled());
  EXPECT_EQ(signalled, std::vector<bool>{true});
}

}  // namespace
