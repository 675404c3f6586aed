/*
 * Checks how alert hints evaluate their state and how a group sums them up in its own badges. The
 * fixture loads save data, sets the campaign level index to 5 and builds hints and a group as
 * children of one screen. A test sets counts, unlock levels and visit times, then shows the screen
 * or asks for an update, and reads back states, badges and the number text. Hints have to exist
 * before the group that lists them. Time moves through the fixture's clock, because the order of
 * visit, alert and seen times decides between seen and unseen.
 */
#include "interface/alerts/alert_hint_group.h"

#include <gtest/gtest.h>

#include <string>

#include "core/saving/dirty_flag.h"
#include "gameplay/listeners/i_unlock_level_provider.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "interface/alerts/a_alert_hint.h"
#include "interface/alerts/mutually_exclusive_game_object.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "tests/support/loaded_save_data.h"
#include "view/tree/base_parent_view_behaviour.h"

namespace {

using zindle::AAlertHint;
using zindle::AlertHintGroup;
using zindle::DateTime;
using zindle::FeatureAlertState;
using zindle::TimeSpan;

// The count is a plain field, so writing it tells nobody. The hint takes a new value in when it is
// next updated, through UpdateState() or its RefreshSignal.
class CountingHint : public AAlertHint {
 public:
  int count = 0;
  int GetNumAlerts() override { return count; }
};

// A Behaviour as well as a provider, so that it can sit on the same object as the hint it serves.
class FixedUnlock : public engine::Behaviour, public zindle::IUnlockLevelProvider {
 public:
  int level = 0;
  int GetUnlockLevel() const override { return level; }
};

class AlertHintGroupTest : public test_support::LoadedSaveDataTest {
 protected:
  void SetUp() override {
    test_support::LoadedSaveDataTest::SetUp();
    Load();
    // Index 5 is the border the tests lean on: an unlock level of 5 counts as reached, one of 6 as
    // locked.
    zindle::SaveData::CampaignData()->SetCurrentCampaignLevelIndex(5);
    screen = engine::GameObject::Create("screen");
    screen->AddComponent<zindle::BaseParentViewBehaviour>();
  }

  engine::GameObject* Child(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, screen->GetTransform());
    // Inactive from the start, so that the caller can fill in a component's fields before
    // SetActive(true) wakes it.
    go->SetActive(false);
    return go;
  }

  // The id serves as object name, as prefix of the badge names and as the key under which the save
  // data keeps the visit. Two living hints with one id would therefore share a visit record.
  CountingHint* Hint(const std::string& id, int unlockLevel) {
    engine::GameObject* go = Child(id);
    auto* hint = go->AddComponent<CountingHint>();
    hint->UniqueID = id;
    auto* provider = go->AddComponent<FixedUnlock>();
    provider->level = unlockLevel;
    hint->SetUnlockLevelProvider(provider);
    hint->Button = go->AddComponent<engine::Button>();
    hint->NewHint = engine::GameObject::Create(id + "New", go->GetTransform());
    hint->NumberHint = engine::GameObject::Create(id + "Number", go->GetTransform());
    hint->RecommendedHighlight = engine::GameObject::Create(id + "Recommended", go->GetTransform());
    go->SetActive(true);
    return hint;
  }

  // Wires the group while it is inactive, wakes it and lets one frame pass, so the caller gets a
  // group that has had its first frame. The screen is not shown yet; tests that read badges call
  // Show() afterwards.
  AlertHintGroup* Group(std::initializer_list<CountingHint*> hints) {
    engine::GameObject* go = Child("group");
    auto* group = go->AddComponent<AlertHintGroup>();
    for (CountingHint* h : hints) group->_hints.emplace_back(h);
    group->_rolloutOpenButton = go->AddComponent<engine::Button>();
    group->NewHint = engine::GameObject::Create("groupNew", go->GetTransform())->AddComponent<zindle::MutuallyExclusiveGameObject>();
    // The smaller priority wins the shared slot. When both badges ask to be shown, New (1) is
    // visible and the number (2) stays hidden until New steps back.
    group->NewHint->PriorityForMutex = 1;
    group->NumberHint = engine::GameObject::Create("groupNumber", go->GetTransform())->AddComponent<zindle::MutuallyExclusiveGameObject>();
    group->NumberHint->PriorityForMutex = 2;
    group->NumberText = engine::GameObject::Create("groupText", go->GetTransform())->AddComponent<engine::Text>();
    go->SetActive(true);
    Frame();
    return group;
  }

  void Show() { screen->GetComponent<zindle::BaseParentViewBehaviour>()->OnShowView(nullptr); }

  // Measured back from the hints' own clock, so the age of the visit is exact whatever the time of
  // the run.
  static void Visit(AAlertHint* hint, TimeSpan ago) { hint->SetLastVisitTime(AAlertHint::UtcNow() - ago); }
  static bool On(const engine::Ref<engine::GameObject>& go) { return go->activeSelf(); }
  static bool On(const engine::Ref<zindle::MutuallyExclusiveGameObject>& badge) { return badge->GetGameObject()->activeSelf(); }

  engine::GameObject* screen = nullptr;
};

TEST_F(AlertHintGroupTest, TheNewHintIsTheOneWithTheLowestUnlockLevelAndTheGroupShowsItsNewBadge) {
  // With the level index at 5 both features are unlocked, and neither was visited, so both
  // evaluate as New. Just the one with the lower unlock level, 2, lights its badge and highlight.
  CountingHint* five = Hint("five", 5);
  CountingHint* two = Hint("two", 2);
  CountingHint* seen = Hint("seen", 0);
  seen->count = 1;
  // A recorded visit takes this hint out of the New state, which leaves its count to decide.
  Visit(seen, TimeSpan(1, 0, 0));
  AlertHintGroup* group = Group({five, two, seen});
  Show();

  EXPECT_EQ(five->EvaluateState(), FeatureAlertState::New);
  EXPECT_TRUE(On(two->NewHint));
  EXPECT_TRUE(On(two->RecommendedHighlight));
  EXPECT_FALSE(On(five->NewHint));
  EXPECT_FALSE(On(five->RecommendedHighlight));
  // The count rose from 0 to 1 after the visit, and the rollout was never opened.
  EXPECT_EQ(seen->EvaluateState(), FeatureAlertState::ActiveUnseen);
  EXPECT_TRUE(On(seen->NumberHint));
  // The text is kept up to date even while the number badge itself is hidden behind the New badge.
  EXPECT_EQ(group->NumberText->text(), "2");
  EXPECT_TRUE(On(group->NewHint));
  EXPECT_FALSE(On(group->NumberHint));
}

TEST_F(AlertHintGroupTest, ALockedFeatureIsNeitherNewNorCounted) {
  // Level 6 against index 5. The four waiting alerts must not show, as the lock is weighed before
  // the count.
  CountingHint* locked = Hint("locked", 6);
  locked->count = 4;
  AlertHintGroup* group = Group({locked});
  Show();
  EXPECT_EQ(locked->EvaluateState(), FeatureAlertState::Locked);
  EXPECT_FALSE(On(locked->NumberHint));
  EXPECT_FALSE(On(group->NewHint));
  EXPECT_FALSE(On(group->NumberHint));

  // Reaching its level on a level change makes it new.
  zindle::SaveData::CampaignData()->SetCurrentCampaignLevelIndex(6);
  // Has the group weigh its hints again: 6 against 6 is now unlocked, and without a visit that
  // means New.
  group->UpdateState();
  EXPECT_EQ(locked->EvaluateState(), FeatureAlertState::New);
  EXPECT_TRUE(On(group->NewHint));
}

// The cases place the threshold between 11.5 and 13 hours. At 13 and 30 both are beyond it and the
// more recent, 13, wins; at 11 and 11.5 neither is; at 11 and 40 the first is too fresh, so the
// older visit wins.
TEST_F(AlertHintGroupTest, TheRecommendationIsTheMostRecentlyVisitedOfThoseBeyondTheThreshold) {
  struct Case {
    double hoursA, hoursB;
    int expected;  // 0: a, 1: b, -1: none
  };
  for (const Case& c : {Case{13, 30, 0}, Case{30, 13, 1}, Case{11, 11.5, -1}, Case{11, 40, 1}}) {
    CountingHint* a = Hint("a", 0);
    CountingHint* b = Hint("b", 0);
    Visit(a, TimeSpan::FromHours(c.hoursA));
    Visit(b, TimeSpan::FromHours(c.hoursB));
    AlertHintGroup* group = Group({a, b});
    AAlertHint* expected = c.expected == 0 ? a : c.expected == 1 ? b : nullptr;
    EXPECT_EQ(group->TryRecommendAlert(), expected) << c.hoursA << " h / " << c.hoursB << " h";
    // The ids are used again in the next round, so the objects have to go first. The frame carries
    // the destruction out.
    for (engine::GameObject* go : {a->GetGameObject(), b->GetGameObject(), group->GetGameObject()}) engine::Destroy(go);
    Frame();
  }
}

TEST_F(AlertHintGroupTest, ANeverVisitedHintIsRecommendedWithoutOverflowOnceNoHintIsNew) {
  CountingHint* never = Hint("never", 0);
  AlertHintGroup* group = Group({never});
  // Never visited: new, and the elapsed time reaches back to the minimum date.
  EXPECT_EQ(never->EvaluateState(), FeatureAlertState::New);
  // The call returns the hint although its state is still New, so it does not sort out new hints
  // by itself.
  EXPECT_EQ(group->TryRecommendAlert(), never);
}

TEST_F(AlertHintGroupTest, ARisingCountIsUnseenUntilTheRolloutIsOpened) {
  CountingHint* hint = Hint("quests", 0);
  Frame();
  // Records a visit while the count is 0, so the hint is no longer New and the later rise to 2
  // counts as an alert.
  hint->OnButtonClicked();
  hint->count = 2;
  AlertHintGroup* group = Group({hint});
  Show();
  group->OnRolloutOpened();
  ASSERT_EQ(hint->EvaluateState(), FeatureAlertState::ActiveSeen);
  EXPECT_EQ(group->NumberText->text(), "0");

  // Moves the clock on, so that the coming alert gets a time strictly later than the seen time of
  // the first opening.
  Advance(60);
  hint->count = 3;
  hint->RefreshSignal.Emit();
  EXPECT_EQ(hint->LastAlertNumber(), 3);
  EXPECT_GT(hint->LastAlertTime(), hint->LastAlertSeenTime());
  EXPECT_EQ(hint->EvaluateState(), FeatureAlertState::ActiveUnseen);
  // One hint with something unseen, not its three alerts: the group counts hints.
  EXPECT_EQ(group->NumberText->text(), "1");
  EXPECT_TRUE(On(group->NumberHint));

  // The opening has to be later than the alert at the previous second to turn it into a seen one.
  Advance(1);
  engine::PointerEventData click;
  click.button = engine::InputButton::Left;
  group->_rolloutOpenButton->OnPointerClick(click);
  EXPECT_EQ(hint->EvaluateState(), FeatureAlertState::ActiveSeen);
  EXPECT_FALSE(On(group->NumberHint));

  // A falling count moves no alert time.
  const DateTime before = hint->LastAlertTime();
  // Without this step a wrongly renewed alert time would equal the old one and go unnoticed.
  Advance(1);
  hint->count = 1;
  hint->UpdateState();
  EXPECT_EQ(hint->LastAlertTime(), before);
  EXPECT_EQ(hint->LastAlertNumber(), 1);
}

TEST_F(AlertHintGroupTest, TheButtonRecordsTheVisitInTheAppDataAndMarksItDirty) {
  CountingHint* hint = Hint("quests", 0);
  Frame();
  // Clears what loading and the first frame may have marked, so the flag read below comes from the
  // click.
  zindle::SaveData::AppData()->ClearDirty();
  engine::PointerEventData click;
  click.button = engine::InputButton::Left;
  hint->Button->OnPointerClick(click);
  // Exact equality holds because the test clock stands still between the click and this check.
  EXPECT_EQ(zindle::SaveData::AppData()->GetFeatureVisitData("quests").LastVisitTime(), AAlertHint::UtcNow());
  EXPECT_EQ(zindle::SaveData::AppData()->GetDirtyFlag(), zindle::DirtyFlag::OnEndOfFrame);
  // The count is still 0: a visited hint without alerts evaluates as seen too.
  EXPECT_EQ(hint->EvaluateState(), FeatureAlertState::ActiveSeen);
}

}  // namespace
