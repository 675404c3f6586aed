// The periodic video reward: its cooldown toggle follows the timer while shown, its display shows
// the reward's sum, and a watched video grants a new reward from the button, only while shown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/timers/local_timer_manager.h"
#include "economy/timers/timer_controller.h"
#include "interface/buttons/video_button.h"
#include "interface/rewards/periodic_reward_controller.h"
#include "meta/rewards/reward_services.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/text.h"
#include "tests/economy/timers/timer_test_support.h"
#include "tests/support/reward_test_support.h"

namespace {

using namespace zindle;

// Keeps a history of updates, because the current state alone cannot tell a toggle that was set to
// off from one that was never updated.
class RecordingToggle : public AToggleableBehaviour {
 public:
  std::vector<bool> states;
  void UpdateState() override { states.push_back(State()); }
};

// Puts the controller and the parts it drives on one object, with a preset made of a five-minute
// cooldown named free_coins and a reward of 40 coins. Tests show or hide the view by hand and then
// look at the toggle, the timer and the credited amounts.
class PeriodicRewardTest : public timer_test::TimerTest {
 protected:
  void SetUp() override {
    TimerTest::SetUp();
    services = std::make_shared<reward_test::FakeRewardServices>();
    RewardServices::Install(services);
    timers = MakeService(1);

    auto cooldown = std::make_unique<CooldownTimerDefinition>();
    cooldown->TimerID = "free_coins";
    cooldown->SetCooldownDurationMinutes(5.0f);
    auto reward = std::make_unique<RewardPreset>();
    reward->SetContent(std::make_shared<ZindleCurrencyRewardDefinition>("coins", 40.0));
    auto definition = std::make_unique<PeriodicRewardDefinition>();
    // The registry owns the cooldown, the reward and the definition; the definition and this
    // fixture only hold pointers to them.
    definition->Cooldown = engine::Resources::RegisterAsset("FreeCoinsCooldown", std::move(cooldown));
    definition->RewardPreset = engine::Resources::RegisterAsset("FreeCoinsReward", std::move(reward));
    preset = engine::Resources::RegisterAsset("FreeCoins", std::move(definition));

    engine::GameObject* go = engine::GameObject::Create("FreeCoins");
    go->GetTransform()->SetPosition(glm::vec3(3.0f, 4.0f, 0.0f));
    // Inactive until the references below are set, so no component wakes half wired.
    go->SetActive(false);
    controller = go->AddComponent<PeriodicRewardController>();
    controller->Preset = preset;
    // Each chained assignment fills the controller's reference and a typed pointer for the tests
    // with the same component.
    controller->VideoButton = button = go->AddComponent<VideoButton>();
    controller->CooldownTimerController = timer = go->AddComponent<BaseTimerController>();
    controller->CooldownToggle = toggle = go->AddComponent<RecordingToggle>();
    controller->CurrencyDisplay = display = go->AddComponent<CurrencyDisplay>();
    display->TextField = engine::GameObject::Create("amount", go->GetTransform())->AddComponent<engine::Text>();
    go->SetActive(true);
  }

  void TearDown() override {
    // The installed services are static state, so they are cleared before the next test can pick
    // them up.
    RewardServices::ResetClassState();
    TimerTest::TearDown();
  }

  std::shared_ptr<reward_test::FakeRewardServices> services;
  zindle::LocalTimerManager* timers = nullptr;
  PeriodicRewardDefinition* preset = nullptr;
  PeriodicRewardController* controller = nullptr;
  VideoButton* button = nullptr;
  BaseTimerController* timer = nullptr;
  RecordingToggle* toggle = nullptr;
  CurrencyDisplay* display = nullptr;
};

// Walks one timer through no timer, running, paused, running again and expired, with a step after
// each change so the toggle can catch up. Paused counts as off, although the timer still exists.
TEST_F(PeriodicRewardTest, TheToggleIsOnExactlyWhileTheCooldownRuns) {
  controller->OnShowView(nullptr);
  EXPECT_EQ(timer->TimerID(), "free_coins");
  player_->Step();
  // At least one update must have arrived; otherwise the off state on the next line could be
  // nothing more than the toggle's initial value.
  ASSERT_FALSE(toggle->states.empty());
  EXPECT_FALSE(toggle->State());

  timers->CreateTimer("free_coins", 10.0f, std::nullopt);
  player_->Step();
  EXPECT_TRUE(toggle->State());
  EXPECT_TRUE(timer->PauseIfRunning());
  player_->Step();
  EXPECT_FALSE(toggle->State()) << "paused";
  EXPECT_TRUE(timer->Unpause());
  player_->Step();
  EXPECT_TRUE(toggle->State());
  timer->ExpireTimer(true, true);
  player_->Step();
  EXPECT_FALSE(toggle->State()) << "expired";

  // Hidden, it no longer follows.
  controller->OnHideView(nullptr);
  // The toggle is already off after the expiry, so only a newly running cooldown can reveal a
  // listener that was left connected. The old timer is removed to make room for it under the same
  // name.
  timer->RemoveTimer();
  timers->CreateTimer("free_coins", 10.0f, std::nullopt);
  player_->Step();
  EXPECT_FALSE(toggle->State());
}

// Two videos in a row, without a frame between them, pay 40 + 40 = 80. The third comes after
// hiding and must leave the sum at 80, which shows that the controller stops listening to the
// button.
TEST_F(PeriodicRewardTest, AWatchedVideoGrantsANewRewardFromTheButtonOnlyWhileShown) {
  controller->OnShowView(nullptr);
  EXPECT_EQ(display->TextField->text(), "40");
  button->SignalVideoWatched.Emit();
  button->SignalVideoWatched.Emit();
  EXPECT_EQ(services->Credited("coins"), 80.0) << "each video pays a new reward";
  EXPECT_EQ(services->sounds.size(), 2u);

  controller->OnHideView(nullptr);
  button->SignalVideoWatched.Emit();
  EXPECT_EQ(services->Credited("coins"), 80.0);
}

// The preset is cleared before the first showing. The empty timer name also shows that the name is
// handed over on showing, since the object had already been activated with a preset in SetUp.
TEST_F(PeriodicRewardTest, WithoutAPresetItStaysInert) {
  controller->Preset = nullptr;
  controller->OnShowView(nullptr);
  button->SignalVideoWatched.Emit();
  EXPECT_TRUE(services->credits.empty());
  EXPECT_TRUE(timer->TimerID().empty());
}

}  // namespace
