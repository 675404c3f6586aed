// The quests window: its opening source and tab, the time it stops and gives back, and a row's
// cancel through the confirmation window.

#include "interface/quests/quests_window_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "interface/quests/quest_completed_popup.h"
#include "interface/quests/quest_entry_display.h"
#include "meta/quests/a_event_based_quest_def.h"
#include "meta/quests/quest.h"
#include "meta/quests/quests_manager.h"
#include "platform/engine/time.h"
#include "tests/interface/meta_windows/meta_window_test_support.h"
#include "tests/interface/quests/quests_ui_test_support.h"
#include "view/windows/confirmation_window_setup.h"

namespace {

using levelwindowtest::Answer;
using zindle::QuestsWindowContext;
using zindle::QuestsWindowController;
using zindle::QuestsWindowSource;

class QuestsWindowTest : public metawindowtest::MetaWindowTest {
 protected:
  void SetUp() override {
    MetaWindowTest::SetUp();
    // The factory is the one place that assigns the fixture's window pointer, so that pointer
    // stays null until the window manager has built the window. The tab's button and active-state
    // object are made by hand because the controller is added here to a bare root.
    Define({.id = "Quests", .preload = zindle::WindowPreloadSetting::LoadAndStore, .framesDelay = 0, .makeController = [this](engine::GameObject& root) {
              window = root.AddComponent<QuestsWindowController>();
              auto* tabButton = engine::GameObject::Create("TabButton", root.GetTransform());
              window->QuestsTab.TabButton = tabButton->AddComponent<engine::Button>();
              window->QuestsTab.TabButtonActiveStateGO = engine::GameObject::Create("TabActive", root.GetTransform());
              return window;
            }});
    // No controller factory is given here: tests answer this window by closing it with a result.
    Define({.id = "Confirmation", .framesDelay = 0});
    // Both definitions are in place before the manager starts, since the quests window asks to be
    // preloaded.
    StartManager();
  }

  void TearDown() override {
    // The time scale is global and the window holds it at 0 while shown. A test that ends with the
    // window open would otherwise leave time stopped for the tests after it.
    engine::Time::SetTimeScale(1.0f);
    MetaWindowTest::TearDown();
  }

  static std::shared_ptr<QuestsWindowContext> Context(QuestsWindowSource source, int tab = 0) {
    auto context = std::make_shared<QuestsWindowContext>();
    context->Source = source;
    context->Tab = tab;
    return context;
  }

  QuestsWindowController* window = nullptr;
};

// Two lifetimes are compared. The active tab belongs to the open window and must be cleared on
// closing, while the last source is static and must still read AfterLevelPopUp afterwards.
TEST_F(QuestsWindowTest, OpeningRemembersTheSourceAndActivatesTheTabUntilTheWindowHasClosed) {
  Answer closed;
  ASSERT_NE(Open("Quests", Context(QuestsWindowSource::AfterLevelPopUp), closed), nullptr);
  EXPECT_EQ(QuestsWindowController::LastOpenSource(), QuestsWindowSource::AfterLevelPopUp);
  EXPECT_TRUE(window->QuestsTab.IsActivated());
  EXPECT_EQ(zindle::ATasksTab::ActiveTab(), &window->QuestsTab);
  EXPECT_TRUE(window->QuestsTab.TabButtonActiveStateGO->activeSelf());

  manager->CloseWindow("Quests");
  // Closing is given a few frames to finish before its callback and the tab state are checked.
  Frames(3);
  EXPECT_EQ(closed.calls, 1);
  EXPECT_FALSE(window->QuestsTab.IsActivated());
  EXPECT_EQ(zindle::ATasksTab::ActiveTab(), nullptr);
  EXPECT_FALSE(window->QuestsTab.TabButtonActiveStateGO->activeSelf());
  EXPECT_EQ(QuestsWindowController::LastOpenSource(), QuestsWindowSource::AfterLevelPopUp);
}

// The window has a single tab, index 0, so index 1 is the first one out of range. Open must return
// null, and the time scale must still be 1, so the refused opening leaves no stopped clock behind.
TEST_F(QuestsWindowTest, ATabOutsideTheWindowsTabsClosesItAtOnce) {
  Answer closed;
  EXPECT_EQ(Open("Quests", Context(QuestsWindowSource::QuestsButton, 1), closed), nullptr);
  Frames(2);
  EXPECT_FALSE(IsOpen("Quests"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Closing used to set the time scale to 1 whatever it was when the window opened.
TEST_F(QuestsWindowTest, TimeStandsStillWhileShownAndTheScaleItFoundComesBack) {
  // The starting scales tell restoring apart from resetting: 0.25 would come back as 1 if closing
  // wrote a constant, and 0 checks that a game already stopped before the opening stays stopped.
  for (float before : {1.0f, 0.25f, 0.0f}) {
    engine::Time::SetTimeScale(before);
    Answer closed;
    ASSERT_NE(Open("Quests", Context(QuestsWindowSource::QuestsButton), closed), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    manager->CloseWindow("Quests");
    Frames(3);
    EXPECT_EQ(closed.calls, 1);
    EXPECT_EQ(engine::Time::timeScale(), before);
  }
}

// Puts one quest in one row without a board behind it, and records the source of each cancel event
// in order. A second cancel of the same quest would therefore show up as a second entry in
// sources.
class QuestCancelTest : public QuestsWindowTest {
 protected:
  void SetUp() override {
    QuestsWindowTest::SetUp();
    auto definition = std::make_unique<zindle::QuestDefScoreGoals>();
    definition->AllowMod = false;
    auto* def = engine::Resources::RegisterAsset("Score", std::move(definition));
    quest = zindle::Quest::Create(def);
    ASSERT_TRUE(quest->Initialize());
    auto* go = engine::GameObject::Create("row");
    // The row object is kept inactive until BuildQuestRow has assigned its references, so the row
    // does not wake with empty fields.
    go->SetActive(false);
    questuitest::BuildQuestRow(*go);
    go->SetActive(true);
    row = go->GetComponent<zindle::QuestEntryDisplay>();
    row->CancelConfirmation = engine::Resources::RegisterAsset("CancelQuest", std::make_unique<zindle::ConfirmationWindowSetup>());
    row->OnTakenOut();
    row->DisplayQuest(quest);
    zindle::ZindleGame::EventAggregator()->Register(zindle::EventHandler<zindle::EventQuestCanceled>(
        this, 1, [this](zindle::EventQuestCanceled& e) { sources.push_back(e.QuestCancelSource); }));
  }

  // Runs one full round: press cancel, check that the confirmation opened, close it with the given
  // result and let the frames pass. Inside this fixture the name hides the Answer type used by the
  // other tests. A failed ASSERT leaves only this helper, and the calling test carries on.
  void Answer(const std::any& result) {
    questuitest::PressButton(row->CancelButton.Get());
    ASSERT_TRUE(IsOpen("Confirmation"));
    manager->CloseWindow("Confirmation", result);
    Frames(3);
  }

  std::shared_ptr<zindle::Quest> quest;
  zindle::QuestEntryDisplay* row = nullptr;
  std::vector<zindle::QuestCancelSourceType> sources;
};

// A false result and an empty one both count as a refusal. The three rounds run on the same row,
// so each refusal must also leave the row able to ask again; only the third adds an entry to
// sources.
TEST_F(QuestCancelTest, OnlyAYesCancelsTheQuestAsTheUsers) {
  Answer(std::any(false));
  Answer(std::any());
  EXPECT_TRUE(sources.empty());
  EXPECT_FALSE(quest->IsTerminated());
  Answer(std::any(true));
  EXPECT_EQ(sources, std::vector<zindle::QuestCancelSourceType>{zindle::QuestCancelSourceType::User});
  EXPECT_TRUE(quest->IsTerminated());
}

// The quest is cancelled by Prestige while the confirmation is still open, and the yes arrives
// afterwards. If the row did not look at the quest's state again, sources would read Prestige,
// User instead of Prestige alone.
TEST_F(QuestCancelTest, AQuestThatLeftTheBoardMeanwhileIsNotCancelledAgain) {
  questuitest::PressButton(row->CancelButton.Get());
  quest->Cancel(zindle::QuestCancelSourceType::Prestige);
  manager->CloseWindow("Confirmation", std::any(true));
  Frames(3);
  EXPECT_EQ(sources, std::vector<zindle::QuestCancelSourceType>{zindle::QuestCancelSourceType::Prestige});
}

}  // namespace

namespace {

// The banner's tap, with a ready board behind it.
class QuestPopUpTapTest : public QuestsWindowTest {
 protected:
  void SetUp() override {
    QuestsWindowTest::SetUp();
    LoadSaves();
    zindle::SaveData::CampaignData()->SetCurrentCampaignLevelIndex(2);
    fakeads::FakeAds::Register();
    auto definition = std::make_unique<zindle::QuestDefScoreGoals>();
    definition->AllowMod = false;
    definition->RequiredCount = 1;
    auto* def = engine::Resources::RegisterAsset("Goal", std::move(definition));
    auto* go = engine::GameObject::Create("quests");
    // Inactive again while the board is wired, so it wakes with its definitions and its limit of
    // one active quest already set. The same definition serves as the pool's only entry and as the
    // main quest.
    go->SetActive(false);
    board = go->AddComponent<zindle::QuestsManager>();
    board->RegInGlobalManager = true;
    board->QuestDefinitions.emplace_back(def);
    board->MainQuestDefinition = def;
    board->MaxActiveQuestCountSetting = 1;
    go->SetActive(true);
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test runs
    // with a null banner.
    ASSERT_TRUE(test_support::StepUntilInRealTime([&] { Frames(1); }, [&] { return board->IsReady(); }));
    auto* bannerObject = engine::GameObject::Create("banner");
    banner = bannerObject->AddComponent<zindle::QuestCompletedPopUp>();
    banner->Button = bannerObject->AddComponent<engine::Button>();
    Frames(1);
  }

  zindle::QuestsManager* board = nullptr;
  zindle::QuestCompletedPopUp* banner = nullptr;
};

TEST_F(QuestPopUpTapTest, TappingTheBannerReopensTheQuestsWindowOnItsQuest) {
  Answer closed;
  ASSERT_NE(Open("Quests", Context(QuestsWindowSource::QuestsButton), closed), nullptr);
  // The shared pointer is copied, so the quest stays alive and comparable whatever the board does
  // with it once the completion event is out.
  const std::shared_ptr<zindle::Quest> quest = board->ActiveQuests()[0];
  zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventQuestCompleted(quest));
  ASSERT_EQ(banner->CurrentlyShownQuest(), quest);

  questuitest::PressButton(banner->Button.Get());
  // The first opening was closed at once; the new one carries the banner's quest.
  EXPECT_EQ(closed.calls, 1);
  ASSERT_TRUE(IsOpen("Quests"));
  EXPECT_EQ(QuestsWindowController::LastOpenSource(), QuestsWindowSource::CompletionPopupNotif);
  ASSERT_NE(window->Context(), nullptr);
  EXPECT_EQ(window->Context()->SourceQuest, quest);
}

TEST_F(QuestPopUpTapTest, TheBannerDoesNothingWhileTheBoardIsNotReady) {
  // Destruction is deferred to the frame, hence the step before the tap. The banner sits on an
  // object of its own and survives, so the tap really reaches it with no board present.
  engine::Destroy(board->GetGameObject());
  Frames(1);
  questuitest::PressButton(banner->Button.Get());
  EXPECT_FALSE(IsOpen("Quests"));
}

}  // namespace
