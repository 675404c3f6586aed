// The daily rewards' own views: the head-up display button follows the claimable state and opens
// the window; the reminder switch stays hidden until the player has decided, then flips the
// reminders.

#include <gtest/gtest.h>

#include <vector>

#include "economy/timers/timer_view.h"
#include "meta/daily_rewards/daily_reward_notification_button.h"
#include "meta/daily_rewards/daily_reward_sys_notification_toggle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "tests/support/daily_rewards_fixture.h"
#include "view/state/a_toggleable_behaviour.h"

namespace {

using namespace zindle;
using daily_test::DailyRewardsTest;

// Keeps each state it is told to apply, so a test can check both the latest one and how many
// updates there were.
class RecordingToggle : public AToggleableBehaviour {
 public:
  std::vector<bool> states;
  void UpdateState() override { states.push_back(State()); }
};

// The views need windows to open, so these are made before any manager starts.
class DailyRewardViewsTest : public DailyRewardsTest {
 protected:
  void SetUp() override {
    DailyRewardsTest::SetUp();
    MakeWindows();
  }
};

TEST_F(DailyRewardViewsTest, TheButtonShowsWhetherARewardIsClaimableAndOpensTheWindowEitherWay) {
  StartManager();
  engine::GameObject* go = engine::GameObject::Create("DailyButton");
  // Held inactive until its button, toggle, timer view and window are assigned, since enabling it
  // already applies the state to the toggle.
  go->SetActive(false);
  auto* button = go->AddComponent<DailyRewardNotificationButton>();
  button->Button = go->AddComponent<engine::Button>();
  auto* toggle = go->AddComponent<RecordingToggle>();
  button->ClaimableToggle = toggle;
  auto* timerView = go->AddComponent<TimerView>();
  timerView->TimeText = engine::GameObject::Create("time", go->GetTransform())->AddComponent<engine::Text>();
  button->TimerView = timerView;
  button->DailyRewardsWindow = window;
  go->SetActive(true);
  EXPECT_EQ(toggle->states, std::vector<bool>{false}) << "applied when enabled";

  // Showing the view hands it the rewards timer and makes it listen to clicks.
  button->OnShowView(nullptr);
  EXPECT_EQ(timerView->GetBaseTimerController(), timer);
  button->Button->onClick().Invoke();
  EXPECT_EQ(OpenWindows(daily_test::kWindowID), 1) << "opened while nothing is claimable";
  // Clears the window away, so the count of 0 at the end can only mean that the last click opened
  // nothing.
  windows->CloseAllWindowsImmediately();

  // The button is not called here: the timer running out makes the reward claimable, and the
  // toggle follows by itself.
  Skip(901.0);
  EXPECT_EQ(toggle->states.back(), true);
  button->OnHideView(nullptr);
  button->Button->onClick().Invoke();
  EXPECT_EQ(OpenWindows(daily_test::kWindowID), 0) << "hidden, it does not listen";
}

// Hiding means switching off its own object when enabled, so the test activates it again once the
// decision is recorded.
TEST_F(DailyRewardViewsTest, TheReminderSwitchHidesUntilThePlayerHasDecidedAndThenFlipsTheReminders) {
  StartManager();
  engine::GameObject* go = engine::GameObject::Create("ReminderSwitch");
  go->SetActive(false);
  go->AddComponent<engine::Button>();
  auto* toggle = go->AddComponent<RecordingToggle>();
  auto* reminderSwitch = go->AddComponent<DailyRewardSysNotificationToggle>();
  reminderSwitch->Toggle = toggle;
  go->SetActive(true);
  EXPECT_FALSE(go->activeSelf()) << "nothing decided yet";

  manager->SetHasUserDecidedAboutNotification(true);
  go->SetActive(true);
  EXPECT_TRUE(go->activeSelf());
  // The decision was recorded without switching reminders on, so the switch starts at off and the
  // first click turns it on.
  EXPECT_EQ(toggle->states.back(), false);
  go->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_TRUE(Saved().IsNotificationEnabled);
  EXPECT_EQ(toggle->states.back(), true);
  go->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_FALSE(Saved().IsNotificationEnabled);
  // Turning the reminders off again does not take the decision back.
  EXPECT_TRUE(Saved().HasUserDecidedAboutNotification);
}

TEST_F(DailyRewardViewsTest, AClickOnTheSwitchCountsAsTheDecision) {
  StartManager();
  engine::GameObject* go = engine::GameObject::Create("ReminderSwitch");
  go->SetActive(false);
  go->AddComponent<engine::Button>();
  auto* reminderSwitch = go->AddComponent<DailyRewardSysNotificationToggle>();
  go->SetActive(true);
  // Calls the handler directly, as the switch has hidden itself with nothing decided. One click
  // both turns the reminders on and records the decision, and it works with no Toggle assigned.
  reminderSwitch->OnClick();
  EXPECT_TRUE(Saved().IsNotificationEnabled);
  EXPECT_TRUE(Saved().HasUserDecidedAboutNotification);
  EXPECT_TRUE(manager->IsNotificationEnabled());
}

}  // namespace
