// The popups after a level: the level and cooldown rules, the walk that shows at most one, the
// remote retuning and order, what is saved, and that a popup whose window did not open is not
// counted as shown.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/reload/global_data.h"
#include "economy/currency/currency_definitions.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/root/global_managers.h"
#include "gameplay/remote/remote_config_value.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/save_data.h"
#include "interface/popups/popup_manager.h"
#include "interface/popups/rate_app_popup_definition.h"
#include "tests/interface/level_windows/level_window_test_support.h"
#include "tests/support/real_time_wait.h"
#include "tests/support/table_remote.h"
#include "view/windows/close_window_button.h"

namespace popuptest {
namespace {

using levelwindowtest::Answer;

// A popup whose condition the test sets; it writes down each time it was asked.
class ScriptedPopup : public zindle::PopupDefinition {
 public:
  // The answer given when asked. True counts as a popup that opened, so the walk stops and the
  // level is recorded; false sends the walk on to the next popup.
  bool opens = true;
  // Borrowed from the fixture, so several popups write into one list and its length tells how many
  // were asked in all. Left null, nothing is written down.
  std::vector<int>* asked = nullptr;

 protected:
  bool TryShowPopupInternal(int levelIndex) override {
    if (asked != nullptr) asked->push_back(levelIndex);
    return opens;
  }
};

class PopupManagerTest : public levelwindowtest::LevelWindowTest {
 protected:
  // The table is a fixture member handed over by pointer, so a test can fill remote.values after
  // this and the service still sees the change.
  void SetUp() override {
    LevelWindowTest::SetUp();
    zindle::RemoteConfigFetcher::SetService(&remote);
  }
  // Saves and remote answers are reached through static calls, so they are reset here to keep one
  // test's records out of the next. The order is the reverse of SetUp, with the base fixture last.
  void TearDown() override {
    zindle::SaveData::ResetClassState();
    zindle::RemoteConfigFetcher::Reset();
    LevelWindowTest::TearDown();
  }

  // The save data loaded, the remote fetch ended (its answers given at once from then on).
  void LoadSaves() {
    // Loading finishes over several frames, so frames are stepped in real time until the saves
    // report loaded. SaveData::AppData() is used in these tests only after this.
    zindle::SaveData::LoadAsync();
    zindle::RemoteConfigFetcher::OnFetchComplete(true);
    ASSERT_TRUE(test_support::StepUntilInRealTime([&] { Frames(1); }, [] { return zindle::SaveData::IsLoaded(); }));
  }

  // Builds a popup as the editor would have left it. The data is ordered first level, priority,
  // cooldown, so {3, 0, 6} means from level 3, priority 0, cooldown 6. Ownership moves to the
  // resources; the list and the test keep only references to the registered asset.
  ScriptedPopup* AddPopup(const std::string& id, zindle::PopupDefinitionData data) {
    auto made = std::make_unique<ScriptedPopup>();
    made->_popupId = id;
    made->_data = data;
    made->asked = &asked;
    auto* popup = engine::Resources::RegisterAsset("popups/" + id, std::move(made));
    popups.Popups.emplace_back(popup);
    return popup;
  }

  // Reads the ids from the manager's own list, because Initialize sorts that list in place.
  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    for (const auto& p : popups.Popups) out.push_back(p->PopupId());
    return out;
  }

  // Gives -1 when the popup has no record. That cannot be mistaken for a real show, since levels
  // here start at 0, and it matches the "never shown" value in RuleCase.
  static int LastShown(const std::string& id) {
    const zindle::PopupData* data = nullptr;
    return zindle::SaveData::AppData()->TryGetPopupData(id, data) ? data->LastShownAtLevel : -1;
  }

  test_support::TableRemote remote;
  zindle::PopupManager popups;
  std::vector<int> asked;
};

// ---- the level and cooldown rules ----

struct RuleCase {
  const char* name;
  int showFromLevel;
  // Counted in levels from the one it was shown at: shown at 10 with a cooldown of 3, it is still
  // held back at 12 and free at 13.
  int cooldown;
  int shownAt;  // -1: never shown
  int level;
  bool eligible;
};

class PopupRuleTest : public PopupManagerTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(PopupRuleTest, ShowsFromItsLevelAndWaitsOutItsCooldown) {
  const RuleCase& c = GetParam();
  LoadSaves();
  ScriptedPopup* popup = AddPopup("p", {c.showFromLevel, 0, c.cooldown});
  // A case with -1 gets no record at all, which is a different state from having been shown at
  // level 0.
  if (c.shownAt >= 0) zindle::SaveData::AppData()->RecordPopupShown("p", c.shownAt);

  // Must be asked before TryShowPopup, which records the show and so changes the answer. In
  // AfterTheCooldown the record moves from 10 to 13, and the same question at level 13 would then
  // be refused.
  EXPECT_EQ(popup->IsAllRequirementsMet(c.level), c.eligible);
  EXPECT_EQ(popups.TryShowPopup(c.level), c.eligible);
  // A refusal must leave the old record alone: LastLevelOfTheCooldown still reads 10 after the try
  // at 12, so the cooldown is not started afresh.
  EXPECT_EQ(LastShown("p"), c.eligible ? c.level : c.shownAt);
}

// The cases sit on both sides of each limit. In the last one 10 + INT_MAX does not fit an int, and
// a wrapped sum would be negative and let the popup through; the levels passed are INT_MAX - 10,
// still short of the cooldown.
INSTANTIATE_TEST_SUITE_P(
    Rules, PopupRuleTest,
    ::testing::Values(RuleCase{"BeforeItsLevel", 5, 0, -1, 4, false}, RuleCase{"AtItsLevel", 5, 0, -1, 5, true},
                      RuleCase{"TheLevelItWasShownAt", 0, 3, 10, 10, false},
                      RuleCase{"LastLevelOfTheCooldown", 0, 3, 10, 12, false},
                      RuleCase{"AfterTheCooldown", 0, 3, 10, 13, true},
                      RuleCase{"NoCooldownShowsAgainAtOnce", 0, 0, 10, 10, true},
                      RuleCase{"ACooldownAtTheIntLimitDoesNotWrap", 0, INT_MAX, 10, INT_MAX, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the walk ----

TEST_F(PopupManagerTest, OnlyTheFirstEligiblePopupShowsAndAFailingConditionPassesTheWalkOn) {
  LoadSaves();
  ScriptedPopup* quests = AddPopup("quests", {0, 0, 0});
  quests->opens = false;  // nothing to claim
  AddPopup("rate", {0, 0, 0});
  AddPopup("offer", {0, 0, 0});

  EXPECT_TRUE(popups.TryShowPopup(7));
  // Two entries for three popups: "quests" was asked and refused, "rate" was asked and opened, and
  // "offer" was not asked because the walk had ended.
  EXPECT_EQ(asked, (std::vector<int>{7, 7}));
  EXPECT_EQ(LastShown("quests"), -1);
  EXPECT_EQ(LastShown("rate"), 7);
  EXPECT_EQ(LastShown("offer"), -1);
}

TEST_F(PopupManagerTest, NoEligiblePopupShowsNothingAndRecordsNothing) {
  LoadSaves();
  // The two popups fail for different reasons: this one because level 3 is below its 20, the next
  // because its own condition says no.
  AddPopup("late", {20, 0, 0});
  AddPopup("refuses", {0, 0, 0})->opens = false;
  EXPECT_FALSE(popups.TryShowPopup(3));
  EXPECT_EQ(LastShown("late"), -1);
  EXPECT_EQ(LastShown("refuses"), -1);
}

// ---- the remote value ----

TEST_F(PopupManagerTest, TheRemoteValueReplacesWholeRecordsAndTheListIsSortedByPriorityStably) {
  // The keys are popup ids. "a" and "d" are left out and keep their editor records, while "zz"
  // matches no popup and must be passed over without harm.
  remote.values["popups"] = R"({"b": {"priority": 5}, "c": {"lvl": 2, "priority": 1, "cooldown": 4}, "zz": {"priority": 9}})";
  LoadSaves();
  AddPopup("a", {0, 1, 0});
  ScriptedPopup* b = AddPopup("b", {3, 0, 6});
  AddPopup("c", {0, 0, 0});
  AddPopup("d", {0, 1, 0});

  // The fetch has already ended in LoadSaves, so the answer arrives within this call and the list
  // can be checked straight after it.
  popups.Initialize();
  // Highest priority comes first. "b" has 5, while "a", "c" and "d" all have 1 and so keep the
  // order in which they were added.
  EXPECT_EQ(Order(), (std::vector<std::string>{"b", "a", "c", "d"}));
  // A member with only a priority zeroes the rest.
  EXPECT_EQ(b->_data, (zindle::PopupDefinitionData{0, 5, 0}));
  // Index 2 is "c" after the sort. All three of its fields come from the remote record, with "lvl"
  // as the first level.
  EXPECT_EQ(popups.Popups[2]->_data, (zindle::PopupDefinitionData{2, 1, 4}));
}

TEST_F(PopupManagerTest, BeforeTheAnswerTheEditorOrderHoldsAndAnAnswerWithoutPopupsStillSorts) {
  AddPopup("low", {0, 1, 0});
  AddPopup("high", {0, 3, 0});
  popups.Initialize();
  // The fetch has not ended yet, so the request waits in the queue and the list stays untouched
  // until LoadSaves ends the fetch.
  EXPECT_EQ(zindle::RemoteConfigFetcher::QueuedRequestCount(), 1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"low", "high"}));
  LoadSaves();
  EXPECT_EQ(Order(), (std::vector<std::string>{"high", "low"}));
}

struct BadRemoteCase {
  const char* name;
  const char* value;
};

class PopupBadRemoteTest : public PopupManagerTest, public ::testing::WithParamInterface<BadRemoteCase> {};

// One bad member spoils the whole value. In AFieldThatIsText the part for "b" is well formed, and
// its priority 0 would put "b" behind "a" if it were applied; the expected order shows that
// nothing of the value was taken.
TEST_P(PopupBadRemoteTest, IsRejectedWholeAndTheEditorRecordsAreKeptButSorted) {
  remote.values["popups"] = GetParam().value;
  LoadSaves();
  ScriptedPopup* a = AddPopup("a", {1, 1, 1});
  ScriptedPopup* b = AddPopup("b", {2, 2, 2});
  popups.Initialize();
  EXPECT_EQ(a->_data, (zindle::PopupDefinitionData{1, 1, 1}));
  EXPECT_EQ(b->_data, (zindle::PopupDefinitionData{2, 2, 2}));
  EXPECT_EQ(Order(), (std::vector<std::string>{"b", "a"}));
}

// The values fail at different depths: the text itself, the outer shape, a member's shape, then a
// field's type or range. The last number is the largest unsigned 64-bit value, which would turn
// into -1 if it were simply cut down to an int.
INSTANTIATE_TEST_SUITE_P(
    Values, PopupBadRemoteTest,
    ::testing::Values(BadRemoteCase{"NotJson", "{popups"}, BadRemoteCase{"AnArray", "[1, 2]"},
                      BadRemoteCase{"ARecordThatIsNotAnObject", R"({"a": {"lvl": 0}, "b": 3})"},
                      BadRemoteCase{"AFieldThatIsText", R"({"a": {"lvl": "5"}, "b": {"priority": 0}})"},
                      BadRemoteCase{"AFractionalField", R"({"a": {"cooldown": 1.5}})"},
                      BadRemoteCase{"AFieldBeyondTheIntRange", R"({"a": {"priority": 18446744073709551615}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the rate popup, through the window manager ----

class RateAppPopupTest : public PopupManagerTest {
 protected:
  // Registers the real definition, not a scripted one, so its answer depends on the window manager
  // and the saved rate flag. Its data stays at the defaults, which let it show at levels 1 and 2.
  zindle::RateAppPopupDefinition* AddRate() {
    auto made = std::make_unique<zindle::RateAppPopupDefinition>();
    made->_popupId = "rate";
    auto* rate = engine::Resources::RegisterAsset("popups/rate", std::move(made));
    popups.Popups.emplace_back(rate);
    return rate;
  }
  // Describes a window with two closing buttons whose boolean results are the player's answer. The
  // tests that need it call this before StartManager.
  void DefineRate() {
    Define({.id = "Rate", .framesDelay = 0, .makeController = [this](engine::GameObject& root) {
              auto* window = root.AddComponent<zindle::BaseWindowController>();
              for (bool yes : {true, false}) {
                auto* go = engine::GameObject::Create(yes ? "yes" : "no", root.GetTransform());
                (yes ? rateYes : rateNo) = go->AddComponent<engine::Button>();
                auto* close = go->AddComponent<zindle::CloseWindowButton>();
                // The type selects which return value the button hands back on closing, so it has
                // to be set together with ReturnBool.
                close->ReturnValue = zindle::ReturnType::Bool;
                close->ReturnBool = yes;
              }
              return window;
            }});
  }
  // Both pointers are null until the "Rate" window is built, so a test may press them only after
  // the popup has shown.
  engine::Button* rateYes = nullptr;
  engine::Button* rateNo = nullptr;
};

TEST_F(RateAppPopupTest, AWindowThatDoesNotOpenIsNotCountedAsShown) {
  StartManager();  // no "Rate" window is defined
  LoadSaves();
  AddRate();
  AddPopup("next", {0, 0, 0});
  // True here is owed to "next" alone: the rate popup was tried first, could not open its window
  // and passed the walk on.
  EXPECT_TRUE(popups.TryShowPopup(4));
  EXPECT_EQ(LastShown("rate"), -1);
  EXPECT_EQ(LastShown("next"), 4);
}

TEST_F(RateAppPopupTest, OnlyAYesSetsTheRateFlagAndARatedAppIsNeverAskedAgain) {
  DefineRate();
  StartManager();
  LoadSaves();
  AddRate();

  ASSERT_TRUE(popups.TryShowPopup(1));
  EXPECT_TRUE(IsOpen("Rate"));
  EXPECT_EQ(LastShown("rate"), 1);
  Press(rateNo);
  // Gives the window time to close and hand its answer back before the flag is read.
  Frames(2);
  EXPECT_FALSE(IsOpen("Rate"));
  EXPECT_FALSE(zindle::SaveData::AppData()->RateAppUsed());

  // A "no" leaves the flag unset, so the popup may come again at the very next level.
  ASSERT_TRUE(popups.TryShowPopup(2));
  Press(rateYes);
  Frames(2);
  EXPECT_TRUE(zindle::SaveData::AppData()->RateAppUsed());
  // Level 3 would be as good as level 2 was, so it is the saved flag that refuses now.
  EXPECT_FALSE(popups.TryShowPopup(3));
  EXPECT_FALSE(IsOpen("Rate"));
}

}  // namespace
}  // namespace popuptest

namespace popuptest {
namespace {

// The game's popup manager in the global data, beside the currencies.
class AfterLevelPopupTest : public PopupManagerTest {
 protected:
  void SetUp() override {
    PopupManagerTest::SetUp();
    // The new global data carries its own complete list, so the currencies are fetched first and
    // put into it again; otherwise the coins could not be looked up there.
    auto* currencyList = engine::Resources::Load<zindle::CurrencyDefinitions>("CurrencyDefinitions");
    global = engine::Resources::RegisterAsset("GamePopups", std::make_unique<zindle::PopupManager>());
    zindle::GlobalData::ResetClassState();
    auto data = std::make_unique<zindle::GlobalData>();
    data->RegisteredScriptableObjectList = std::vector<zindle::GlobalData::RegisteredScriptableObjectData>{
        {{"CurrencyDefinitions", ""}, engine::Ref<engine::ScriptableObject>(currencyList)},
        {{"PopupManager", ""}, engine::Ref<engine::ScriptableObject>(global)}};
    engine::Resources::RegisterAsset("GlobalDataWithPopups", std::move(data));
  }
  // Owned by the resources. It is a separate manager from the inherited popups member, and the
  // claim reaches this one through GlobalManagers.
  zindle::PopupManager* global = nullptr;
};

TEST_F(AfterLevelPopupTest, TheClaimAsksForThePopupOfTheFinishedLevelBeforeTheCoinsAreCredited) {
  DefineAfterLevel();
  StartManager();
  LoadSaves();
  // Without this the claim could be talking to some other manager, and the lists filled below
  // would prove nothing.
  ASSERT_EQ(zindle::GlobalManagers::PopupManager(), global);
  auto popup = std::make_unique<ScriptedPopup>();
  popup->_popupId = "p";
  std::vector<double> coinsWhenAsked;
  ScriptedPopup* registered = engine::Resources::RegisterAsset("popups/p", std::move(popup));
  registered->asked = &asked;
  global->Popups.emplace_back(registered);

  // The condition reads the balance as the skin offer does.
  struct Watch : zindle::PopupDefinition {
    // A local struct cannot use the test's local variables, so reading the balance is handed in as
    // a function.
    std::function<void()> onAsk;
    bool TryShowPopupInternal(int) override {
      onAsk();
      return false;
    }
  };
  auto watch = std::make_unique<Watch>();
  watch->_popupId = "watch";
  watch->onAsk = [&] { coinsWhenAsked.push_back(Coins()); };
  global->Popups.emplace_back(engine::Resources::RegisterAsset("popups/watch", std::move(watch)));
  // The first popup must refuse, or the walk would stop there and the watcher behind it would not
  // be asked for the balance.
  registered->opens = false;

  Answer closed;
  ASSERT_NE(Open("AfterLevel", AfterLevel(100.0, 1.0f, 6), closed), nullptr);
  Press(afterLevel.claim);
  // The second press must change nothing: one question for level 6, and 100 coins credited once,
  // giving 150 and not 250.
  Press(afterLevel.claim);
  EXPECT_EQ(asked, (std::vector<int>{6}));
  // The balance is still 50 while the popups are asked, so the 100 coins of the claim arrive only
  // afterwards.
  EXPECT_EQ(coinsWhenAsked, (std::vector<double>{50.0}));
  EXPECT_EQ(Coins(), 150.0);
}

}  // namespace
}  // namespace popuptest
