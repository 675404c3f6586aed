// The daily rewards window: each day's state, label, frame and button for the week as it stands,
// the claim from a day and from the window (feedback from the day that was today), the new week
// after the last day, and the back key.

#include "interface/daily_rewards/daily_rewards_window_controller.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interface/daily_rewards/daily_reward_item_controller.h"
#include "meta/reward_displays/reward_display.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "tests/support/daily_rewards_fixture.h"
#include "view/loc/loc_single_string_param.h"
#include "view/loc/localize.h"

namespace {

using namespace zindle;
using daily_test::DailyRewardsTest;
using State = DailyRewardItemController::State;

// A reward that writes down where its feedback was played from.
class PositionedReward final : public AZindleRewardInstance {
 public:
  // The log belongs to the test and is only borrowed here, so it has to outlive the reward and
  // each feedback made from it.
  explicit PositionedReward(std::vector<std::optional<glm::vec3>>* played) : _played(played) {}
  void GetContainedCurrencies(std::vector<const CurrencyDefinitionDouble*>&) const override {}
  using AZindleRewardInstance::GetContainedCurrencies;
  double GetContainedCoins() const override { return 0.0; }
  void AddToDictionary(RewardAnalytics&) const override {}
  std::string_view TypeName() const override { return "PositionedReward"; }
  // Applying directly logs at once. The silent path below logs nothing until the feedback it
  // returns is called, so an entry in the log means that feedback was really played.
  void ApplyInternal(std::optional<glm::vec3> position) override { _played->push_back(position); }
  RewardFeedback ApplySilentInternal() override {
    // The lambda copies the log pointer and not this, so the feedback can still be called after
    // the reward itself has been destroyed.
    return [played = _played](std::optional<glm::vec3> position) { played->push_back(position); };
  }

 private:
  std::vector<std::optional<glm::vec3>>* _played;
};

class PositionedRewardDefinition final : public AZindleRewardDefinition {
 public:
  explicit PositionedRewardDefinition(std::vector<std::optional<glm::vec3>>* played) : _played(played) {}
  // Each call makes a new reward, so seven days can share one definition and still hold seven
  // separate rewards that write to the same log.
  bool TryCreateReward(std::shared_ptr<AZindleRewardInstance>& reward) const override {
    reward = std::make_shared<PositionedReward>(_played);
    return true;
  }

 private:
  std::vector<std::optional<glm::vec3>>* _played;
};

// A look that writes its name into the log when applied.
class NamedPreset final : public AStatePreset {
 public:
  NamedPreset(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
  // Entries are added in the order of the calls, so a test can check the order in which the days
  // were drawn as well as the look each one got.
  void Apply() override { _log->push_back(_name); }

 private:
  std::vector<std::string>* _log;
  std::string _name;
};

class DailyRewardsWindowTest : public DailyRewardsTest {
 protected:
  void SetUp() override {
    DailyRewardsTest::SetUp();
    // The builder captures the fixture, so it may only run while the fixture is alive.
    engine::Resources::RegisterTemplate("DailyRewards/Day", [this](engine::GameObject& root) {
      engine::RectTransform::Ensure(&root);
      auto* item = root.AddComponent<DailyRewardItemController>();
      // The button sits on a child object, so it has a position of its own. The test of a day's
      // own claim relies on this to tell the button's position from the day's.
      item->Button =
          engine::GameObject::Create("ClaimDay", root.GetTransform())->AddComponent<engine::Button>();
      engine::GameObject* label = engine::GameObject::Create("Day", root.GetTransform());
      item->DayNumberLocalize = label->AddComponent<Localize>();
      item->DayNumberText = label->AddComponent<LocSingleStringParam>();
      item->TermDayNumber = "DailyDay";
      item->TermToday = "DailyToday";
      item->TermNext = "DailyNext";
      item->RewardDisplay =
          engine::GameObject::Create("Reward", root.GetTransform())->AddComponent<RewardDisplay>();
      // The looks of all items write to the one log of the fixture, so a draw of the week comes
      // out as a single sequence, day by day.
      item->StateClaimable = std::make_shared<NamedPreset>(&looks, "claimable");
      item->StateClaimed = std::make_shared<NamedPreset>(&looks, "claimed");
      item->StateNotReady = std::make_shared<NamedPreset>(&looks, "not ready");
      item->StateTimer = std::make_shared<NamedPreset>(&looks, "timer");
      item->ClaimAnimator = root.AddComponent<engine::Animator>();
    });
  }

  // The window on an object of its own, enabled (so listening), not yet prepared.
  DailyRewardsWindowController* MakeWindow(bool claimOnBack = false) {
    engine::GameObject* go = engine::GameObject::Create("DailyRewardsWindow");
    // The object stays inactive while its parts are wired, so that the window is enabled only once
    // its template, parent and claim button are in place.
    go->SetActive(false);
    engine::RectTransform::Ensure(go);
    auto* made = go->AddComponent<DailyRewardsWindowController>();
    made->ItemsParent = engine::GameObject::Create("Days", go->GetTransform())->GetTransform();
    made->ItemTemplate = engine::Resources::GetTemplate("DailyRewards/Day");
    made->ClaimButton =
        engine::GameObject::Create("Claim", go->GetTransform())->AddComponent<engine::Button>();
    made->CloseWindowOnBackPress = claimOnBack;
    go->SetActive(true);
    // Preparing follows activation, with an empty argument. The tests read RewardItems straight
    // after this call, so the items have to exist by the time the window is returned.
    made->PrepareToOpenWindow(std::any{});
    return made;
  }

  // Lists the states of the active items only, in item order. A position in the result matches the
  // day's index as long as the inactive items are the last ones.
  std::vector<State> States(DailyRewardsWindowController& w) const {
    std::vector<State> out;
    for (const auto& item : w.RewardItems) {
      if (item->GetGameObject()->activeSelf()) out.push_back(item->CurrentState());
    }
    return out;
  }

  std::vector<std::string> looks;
  std::vector<std::optional<glm::vec3>> played;
};

TEST_F(DailyRewardsWindowTest, OnTheFourthDayTheFirstThreeAreClaimedTheFourthIsTodayAndTheRestWait) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  // The result is dropped. The call comes first so that the week is already in place when the
  // index is written into the saved data.
  manager->CurrentWeekRewards();
  // The index counts from zero, so 3 is the fourth day: 0 to 2 are claimed, 3 is today and 4 to 6
  // are still to come.
  Saved().RewardIndex = 3;
  DailyRewardsWindowController* w = MakeWindow();
  EXPECT_EQ(States(*w), (std::vector<State>{State::Claimed, State::Claimed, State::Claimed, State::Claimable,
                                            State::NotReady, State::NotReady, State::NotReady}));
  // Seven entries for seven days also show that opening the window applies one look to each day
  // and draws none of them twice.
  EXPECT_EQ(looks, (std::vector<std::string>{"claimed", "claimed", "claimed", "claimable", "not ready",
                                             "not ready", "not ready"}));
  for (std::size_t i = 0; i < 7; ++i) {
    DailyRewardItemController& day = *w->RewardItems[i];
    EXPECT_EQ(day.DayNumberText->ParamName, DailyRewardItemController::kDayNumberParam);
    // The label counts from one while the items count from zero, so item 3 carries the value "4".
    EXPECT_EQ(day.DayNumberText->Value(), std::to_string(i + 1));
    EXPECT_EQ(day.Button->IsInteractable(), i == 3) << i;
    EXPECT_EQ(day.RewardDisplay->Reward(), manager->CurrentWeekRewards()[i]) << i;
  }
  // Today's label uses the term without the number, though the number parameter is set on it as on
  // the other days.
  EXPECT_EQ(w->RewardItems[3]->DayNumberLocalize->Term(), "DailyToday");
  EXPECT_EQ(w->RewardItems[4]->DayNumberLocalize->Term(), "DailyDay");
  EXPECT_EQ(w->RewardItems[0]->RewardDisplay->FrameState(), RewardFrameState::Consumed);
  EXPECT_EQ(w->RewardItems[3]->RewardDisplay->FrameState(), RewardFrameState::Claimable);
  EXPECT_EQ(w->RewardItems[6]->RewardDisplay->FrameState(), RewardFrameState::NotClaimable);
}

TEST_F(DailyRewardsWindowTest, WhileTheTimerRunsTodayShowsTheNextTermAndTheHighlightedFrame) {
  // The initial timer is left as the fixture has it, so the first day is still waiting when the
  // window opens.
  StartManager();
  DailyRewardsWindowController* w = MakeWindow();
  DailyRewardItemController& today = *w->RewardItems[0];
  EXPECT_EQ(today.CurrentState(), State::Timer);
  EXPECT_EQ(today.DayNumberLocalize->Term(), "DailyNext");
  EXPECT_EQ(today.RewardDisplay->FrameState(), RewardFrameState::HighlightedNotClaimable);
  EXPECT_FALSE(today.Button->IsInteractable());

  // 901 seconds take the clock past the first timer. The test calls nothing on the window in
  // between, so the new state can only come from the window's own reaction. The reference to the
  // day stays good because the items are reused.
  Skip(901.0);
  EXPECT_EQ(today.CurrentState(), State::Claimable) << "the window redraws when the reward becomes claimable";
}

TEST_F(DailyRewardsWindowTest, TheClaimButtonPlaysTheFeedbackFromTheDayThatWasToday) {
  StartManager([this](ZindleDailyRewardsManager& m) {
    m.InitialTimerDuration = 0.0f;
    // All seven days share a definition whose rewards log their feedback position, so the test
    // does not depend on which day's reward is played.
    m.DailyRewards.assign(7, std::make_shared<PositionedRewardDefinition>(&played));
  });
  DailyRewardsWindowController* w = MakeWindow();
  // The two days get different positions because the claim moves today on to the second day. A
  // window that looked up today after claiming would log (5, 2, 0) instead of (1, 2, 0).
  w->RewardItems[0]->GetTransform()->SetPosition(glm::vec3(1.0f, 2.0f, 0.0f));
  w->RewardItems[1]->GetTransform()->SetPosition(glm::vec3(5.0f, 2.0f, 0.0f));
  w->ClaimButton->onClick().Invoke();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], std::optional<glm::vec3>(glm::vec3(1.0f, 2.0f, 0.0f)));
  EXPECT_EQ(States(*w)[0], State::Claimed);
  // The zero duration applies to the initial timer only, so the second day comes up as Timer and
  // not as Claimable.
  EXPECT_EQ(States(*w)[1], State::Timer) << "the next day waits for the timer";

  // The second press finds the next day still on its timer, so the log must stay at one entry.
  w->ClaimButton->onClick().Invoke();
  EXPECT_EQ(played.size(), 1u) << "nothing claimable: nothing played";
}

TEST_F(DailyRewardsWindowTest, ADayClaimsFromItsButtonAndTheClaimAnimationRunsWhateverTheClaimGives) {
  StartManager([this](ZindleDailyRewardsManager& m) {
    m.InitialTimerDuration = 0.0f;
    m.DailyRewards.assign(7, std::make_shared<PositionedRewardDefinition>(&played));
  });
  DailyRewardsWindowController* w = MakeWindow();
  DailyRewardItemController& today = *w->RewardItems[0];
  // Only the button is moved. A feedback at (3, 4, 0) therefore shows that a day's own claim
  // starts from its button, while the window's claim starts from the day's transform.
  today.Button->GetTransform()->SetPosition(glm::vec3(3.0f, 4.0f, 0.0f));
  // The day is shown by hand before its button is pressed. One press giving one claim also shows
  // that the click is handled just once.
  today.OnShowView(nullptr);
  today.Button->onClick().Invoke();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], std::optional<glm::vec3>(glm::vec3(3.0f, 4.0f, 0.0f)));
  EXPECT_EQ(claims.size(), 1u);
  // Calling the handler directly goes round the button's interactable state, so it reaches a day
  // that has already been claimed. No second claim may follow.
  today.OnClick();
  EXPECT_EQ(claims.size(), 1u);
  int triggers = 0;
  // The animator keeps a list of its parameter writes. Counting only triggers with the claim hash
  // leaves out any other parameter that may have been written.
  for (const engine::AnimatorParameterWrite& write : today.ClaimAnimator->ParameterWrites()) {
    if (write.kind == engine::AnimatorParameterWrite::Kind::Trigger &&
        write.nameHash == DailyRewardItemController::ClaimTriggerID) {
      ++triggers;
    }
  }
  // One trigger for the click that claimed and one for the click that did not, since the animation
  // does not wait for the claim's result.
  EXPECT_EQ(triggers, 2);
}

TEST_F(DailyRewardsWindowTest, AfterTheLastDayTheWindowShowsTheNewWeekWithDayOneWaiting) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  manager->CurrentWeekRewards();
  // Index 6 is the last of the seven days, so the next claim has to wrap round to the first day of
  // a new week.
  Saved().RewardIndex = 6;
  DailyRewardsWindowController* w = MakeWindow();
  EXPECT_EQ(States(*w).back(), State::Claimable);
  w->ClaimButton->onClick().Invoke();
  // No day is left as Claimed, not even the one just claimed: the new week replaces the old one in
  // the same redraw.
  EXPECT_EQ(States(*w), (std::vector<State>{State::Timer, State::NotReady, State::NotReady, State::NotReady,
                                            State::NotReady, State::NotReady, State::NotReady}));
  // The states alone would not show that the displays were linked again, so the first one is
  // compared with the new week's reward.
  EXPECT_EQ(w->RewardItems[0]->RewardDisplay->Reward(), manager->CurrentWeekRewards()[0]);
}

TEST_F(DailyRewardsWindowTest, ItemsBeyondAShorterWeekStayInactive) {
  StartManager();
  DailyRewardsWindowController* w = MakeWindow();
  ASSERT_EQ(w->RewardItems.size(), 7u);
  // The list is cut only after seven items exist, which leaves the refresh with three items too
  // many.
  manager->DailyRewards.resize(4);
  w->RefreshRewards();
  EXPECT_EQ(w->RewardItems.size(), 7u) << "items are reused";
  // States skips inactive items, so four here against seven above means that the last three were
  // switched off and kept.
  EXPECT_EQ(States(*w).size(), 4u);
}

TEST_F(DailyRewardsWindowTest, TheBackKeyClaimsOnlyWhenTheWindowIsSetSoAndNeverCloses) {
  StartManager([](ZindleDailyRewardsManager& m) { m.InitialTimerDuration = 0.0f; });
  DailyRewardsWindowController* plain = MakeWindow(false);
  plain->HandleBackKeyPress();
  EXPECT_TRUE(claims.empty());
  // The first window is still there and listening, so the single claim counted below has to come
  // from the second window alone.
  DailyRewardsWindowController* claiming = MakeWindow(true);
  claiming->HandleBackKeyPress();
  EXPECT_EQ(claims.size(), 1u);
  // After the claim the next day is on its timer, so another press of the back key finds nothing
  // to claim.
  claiming->HandleBackKeyPress();
  EXPECT_EQ(claims.size(), 1u);
}

}  // namespace
