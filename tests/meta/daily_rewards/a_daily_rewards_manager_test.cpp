// The daily window's automatic opening (at start and when the application comes back) and the
// reminder question after the window's first close.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "tests/support/daily_rewards_fixture.h"

namespace {

using namespace zindle;
using daily_test::DailyRewardsTest;

// Adds the windows to the daily rewards fixture, so the tests can open, close and count them. The
// list of prepared windows is the record of what was shown, in which order and with which context.
class DailyWindowOpeningTest : public DailyRewardsTest {
 protected:
  void SetUp() override {
    DailyRewardsTest::SetUp();
    MakeWindows();
  }

  // Closes the open window of that id with the result and lets the close finish.
  void CloseWith(const std::string& id, const std::any& result = {}) {
    // The result is what the window hands back on closing; the default is an empty value, meaning
    // no answer was given.
    ASSERT_TRUE(windows->CloseWindow(id, result)) << id;
    Frame();
    Frame();
  }

  // The ids of the windows prepared so far, in order.
  std::vector<std::string> PreparedIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, context] : prepared) ids.push_back(id);
    return ids;
  }

  // What the reminder switch dispatched (it may dispatch until the teardown).
  std::vector<bool> signalled;
};

// With a first timer of 0 a reward is claimable at once, so starting the manager is enough to open
// the window. A second request answers false and opens no other.
TEST_F(DailyWindowOpeningTest, TheWindowOpensAtStartWhenAskedToAndARewardIsClaimable) {
  // The settings are made in a function handed to StartManager, because the opening at start
  // depends on them.
  StartManager([](ZindleDailyRewardsManager& m) {
    m.AutoOpenWindowOnInitialized = true;
    m.InitialTimerDuration = 0.0f;
  });
  EXPECT_EQ(OpenWindows(daily_test::kWindowID), 1);
  EXPECT_FALSE(manager->TryOpenDailyRewardWindowIfReady()) << "already open";
  EXPECT_EQ(OpenWindows(daily_test::kWindowID), 1);
  ASSERT_FALSE(prepared.empty());
  EXPECT_FALSE(prepared.front().second.has_value()) << "no context";
}

// Two conditions are taken one by one: first the running timer holds the window back, then only
// the missing definition does.
TEST_F(DailyWindowOpeningTest, NoWindowOpensWhileNoRewardIsClaimableOrWithoutItsDefinition) {
  StartManager([](ZindleDailyRewardsManager& m) { m.AutoOpenWindowOnInitialized = true; });
  EXPECT_EQ(OpenWindows(daily_test::kWindowID), 0) << "the first-run timer runs";
  EXPECT_FALSE(manager->TryOpenDailyRewardWindowIfReady());
  // Takes the first-run timer past its end, so the refusal that follows can only come from the
  // missing definition.
  Skip(901.0);
  manager->DailyRewardsWindowDefinition.Reset();
  EXPECT_FALSE(manager->TryOpenDailyRewardWindowIfReady());
  manager->DailyRewardsWindowDefinition = window;
  EXPECT_TRUE(manager->TryOpenDailyRewardWindowIfReady());
}

// The reward is claimable throughout, so each refusal comes from the setting, from another open
// window or from the application only just pausing.
TEST_F(DailyWindowOpeningTest, ComingBackToTheAppOpensTheWindowOnlyWhenAskedToAndNoWindowIsOpen) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  player->SetApplicationPaused(true);
  player->SetApplicationPaused(false);
  EXPECT_EQ(OpenWindows(daily_test::kWindowID), 0) << "not asked to";

  manager->AutoOpenWindowOnUnpause = true;
  // Any other window would do; the confirmation window is simply one the fixture can open.
  ASSERT_NE(windows->OpenWindowOnRoot(std::string(ADailyRewardsManager::kConfirmationWindow)), nullptr);
  player->SetApplicationPaused(true);
  player->SetApplicationPaused(false);
  EXPECT_EQ(OpenWindows(daily_test::kWindowID), 0) << "another window is open";

  CloseWith(ADailyRewardsManager::kConfirmationWindow);
  player->SetApplicationPaused(true);
  EXPECT_EQ(OpenWindows(daily_test::kWindowID), 0) << "going to the background";
  player->SetApplicationPaused(false);
  EXPECT_EQ(OpenWindows(daily_test::kWindowID), 1);
}

// Follows the whole exchange: claim, close the daily window, answer the question with yes, then
// open and close again a day later.
TEST_F(DailyWindowOpeningTest, AfterTheFirstCloseThePlayerIsAskedOnceAboutReminders) {
  StartManager([](ZindleDailyRewardsManager& m) {
    m.AutoOpenWindowOnInitialized = true;
    m.InitialTimerDuration = 0.0f;
  });
  // The handler writes to a member of the fixture because a local list would be gone by the time
  // of the teardown.
  manager->SignalNotificationEnabledChanged().Connect(this, 3, [&](bool on) { signalled.push_back(on); });
  ASSERT_TRUE(Claim());
  CloseWith(daily_test::kWindowID);
  ASSERT_EQ(PreparedIds(),
            (std::vector<std::string>{daily_test::kWindowID, ADailyRewardsManager::kConfirmationWindow}));
  // Given a pointer, any_cast returns null for a wrong type instead of throwing, so the next line
  // can report it.
  const auto* setup = std::any_cast<ConfirmationWindowSetup*>(&prepared.back().second);
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(*setup, reminder);

  // The result true is the player's yes. It switches the reminders on and also records that a
  // decision was made.
  CloseWith(ADailyRewardsManager::kConfirmationWindow, true);
  EXPECT_TRUE(Saved().IsNotificationEnabled);
  EXPECT_TRUE(Saved().HasUserDecidedAboutNotification);
  EXPECT_EQ(signalled, std::vector<bool>{true});

  // The next day's window closes without a question.
  Skip(79'201.0);
  ASSERT_TRUE(manager->TryOpenDailyRewardWindowIfReady());
  CloseWith(daily_test::kWindowID);
  // Three windows in all: daily, question, daily. Another question would have made it four.
  EXPECT_EQ(PreparedIds().size(), 3u);
}

// Closing without a result leaves the decision open, while false settles it as a no. The two look
// alike in IsNotificationEnabled, so only HasUserDecidedAboutNotification tells them apart.
TEST_F(DailyWindowOpeningTest, AQuestionClosedWithoutAnAnswerIsAskedAgainAndANoIsKept) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  ASSERT_TRUE(manager->TryOpenDailyRewardWindowIfReady());
  CloseWith(daily_test::kWindowID);
  CloseWith(ADailyRewardsManager::kConfirmationWindow);
  EXPECT_FALSE(Saved().HasUserDecidedAboutNotification);

  // Nothing was claimed in the first round, so the reward is still there and the window can open
  // again without any time passing.
  ASSERT_TRUE(manager->TryOpenDailyRewardWindowIfReady());
  CloseWith(daily_test::kWindowID);
  EXPECT_EQ(PreparedIds().back(), ADailyRewardsManager::kConfirmationWindow);
  CloseWith(ADailyRewardsManager::kConfirmationWindow, false);
  EXPECT_FALSE(Saved().IsNotificationEnabled);
  EXPECT_TRUE(Saved().HasUserDecidedAboutNotification);
}

// The player has not decided here either; the missing setup alone keeps the question away.
TEST_F(DailyWindowOpeningTest, WithoutAQuestionSetupNothingIsAsked) {
  StartManager([](ZindleDailyRewardsManager& m) {
    m.InitialTimerDuration = 0.0f;
    m.DailyNotificationConfirmationSetup.Reset();
  });
  ASSERT_TRUE(manager->TryOpenDailyRewardWindowIfReady());
  CloseWith(daily_test::kWindowID);
  EXPECT_EQ(PreparedIds(), std::vector<std::string>{daily_test::kWindowID});
}

}  // namespace
