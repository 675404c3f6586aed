/*
 * Runs the quest tab and the HUD's quest button against a quest board and reads the results from
 * the built UI objects. Goals and claims change the quests, and the rows, the badge and the list
 * follow. ReadyBoard has to come before Activate, since a tab activated on an unready board stays
 * empty. List rows come from a spawn pool and return to it, while the main quest has one fixed
 * row. Row animations are followed by stepping frames of known length.
 */
#include "interface/quests/quests_tab.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/event_bus/event_aggregator.h"
#include "interface/quests/open_quests_button.h"
#include "interface/quests/quest_entry_display.h"
#include "interface/quests/quests_window_controller.h"
#include "meta/quests/quest.h"
#include "meta/quests/quest_events.h"
#include "platform/engine/time.h"
#include "tests/interface/quests/quests_ui_test_support.h"
#include "view/tree/base_parent_view_behaviour.h"

namespace {

using zindle::Quest;
using zindle::QuestEntryDisplay;

class QuestsTabTest : public questuitest::QuestBoardTest {
 protected:
  void SetUp() override {
    QuestBoardTest::SetUp();
    window = engine::GameObject::Create("window");
    windowView = window->AddComponent<zindle::BaseParentViewBehaviour>();
    auto* list = engine::GameObject::Create("List", window->GetTransform());
    tab.EntriesParent = list->GetTransform();
    tab.EntryPrefab = rowTemplate;
    auto* mainRow = engine::GameObject::Create("MainRow", window->GetTransform());
    // The row is switched off while its parts are added and on again once it is complete, so its
    // components do not become active half wired.
    mainRow->SetActive(false);
    questuitest::QuestBoardTest::BuildRow(*mainRow);
    mainRow->SetActive(true);
    tab.MainQuestEntry = mainRow->GetComponent<QuestEntryDisplay>();
    windowView->OnShowView(nullptr);
  }

  // The tab is a fixture member and outlives this call, so it must give up its rows and stop
  // listening before the base fixture takes the board down. Some tests have deactivated it
  // already, so a second call has to be harmless.
  void TearDown() override {
    tab.Deactivate();
    QuestBoardTest::TearDown();
  }

  // Raw pointers are enough, as the lists are compared by identity and order only.
  std::vector<Quest*> RowQuests() const {
    std::vector<Quest*> out;
    for (QuestEntryDisplay* row : tab.Entries()) out.push_back(row->LinkedQuest().get());
    return out;
  }
  std::vector<Quest*> BoardQuests() const {
    std::vector<Quest*> out;
    for (const auto& q : manager->ActiveQuests()) out.push_back(q.get());
    return out;
  }
  static float Height(const QuestEntryDisplay* row) {
    return row->GetGameObject()->GetComponent<engine::RectTransform>()->sizeDelta().y;
  }
  // Frames of a twentieth of a second for this long.
  void Run(float seconds) {
    player->SetManualDelta(0.05f);
    // The half rounds to the nearest whole frame. A quotient such as 0.3 / 0.05 can land just
    // under 6 in float, and plain truncation would then lose a frame.
    for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) Frame();
  }

  engine::GameObject* window = nullptr;
  zindle::BaseParentViewBehaviour* windowView = nullptr;
  zindle::QuestsTab tab;
};

TEST_F(QuestsTabTest, ActivatingShowsEveryQuestAtOnceInBoardOrderAndTheMainQuestInItsRow) {
  ReadyBoard(3);
  tab.Activate();
  EXPECT_TRUE(tab.IsActivated());
  EXPECT_EQ(RowQuests(), BoardQuests());
  for (QuestEntryDisplay* row : tab.Entries()) {
    // Rows present at activation have full height straight away; only rows added later grow from
    // 0.
    EXPECT_EQ(Height(row), 150.0f);
    EXPECT_TRUE(row->GetGameObject()->activeSelf());
  }
  EXPECT_EQ(tab.MainQuestEntry->LinkedQuest(), manager->ActiveMainQuest());
  const auto* progress = dynamic_cast<zindle::QuestProgressBar*>(tab.Entries()[0]->ProgressDisplay.Get());
  EXPECT_EQ(progress->ProgressText->text(), "0/2");
  EXPECT_EQ(tab.Entries()[0]->RewardDisplay->TextField->text(), "40");

  tab.Deactivate();
  EXPECT_TRUE(tab.Entries().empty());
  // Three rows for three quests: the main quest's row belongs to the window and does not enter the
  // pool.
  EXPECT_EQ(zindle::ZindleGame::SpawnPools()->GetPool(zindle::QuestsTab::kPoolID)->CountInPool(), 3);
}

TEST_F(QuestsTabTest, AClaimedRowPopsOutAndItsReplacementPopsInAtTheEndWhileTimeStandsStill) {
  ReadyBoard(3);
  tab.Activate();
  QuestEntryDisplay* claimedRow = tab.Entries()[1];
  const std::shared_ptr<Quest> claimed = claimedRow->LinkedQuest();
  // Each quest on this board needs two goals, as the "0/2" in the test above shows, so two make
  // the row claimable.
  Goal();
  Goal();
  ASSERT_TRUE(claimed->IsClaimable());
  // Stops game time for the rest of the test, so the row animations can only move on if they run
  // on unscaled time.
  engine::Time::SetTimeScale(0.0f);

  // The claim reports where the window was last opened from, so the source is set before the press
  // and expected as text in the event.
  zindle::QuestsWindowController::SetLastOpenSource(zindle::QuestsWindowSource::CompletionPopupNotif);
  std::string source;
  zindle::ZindleGame::EventAggregator()->Register(
      zindle::EventHandler<zindle::EventQuestClaimed>(this, 1, [&](zindle::EventQuestClaimed& e) { source = e.Source; }));
  Press(claimedRow->ClaimButton.Get());
  EXPECT_EQ(source, "CompletionPopupNotif");
  ASSERT_EQ(services->credits.size(), 1u);
  EXPECT_EQ(services->credits[0].second, 40.0);

  // The row leaves the list at once; the replacement joins at the end.
  ASSERT_EQ(tab.Entries().size(), 3u);
  EXPECT_EQ(RowQuests(), BoardQuests());
  QuestEntryDisplay* added = tab.Entries()[2];
  // The claimed row is still on its way out and not yet back in the pool, so the replacement needs
  // another row object.
  EXPECT_NE(added, claimedRow);
  EXPECT_EQ(Height(added), 0.0f);

  // At 0.2 s the old row is shrinking but still visible, and the new one has not begun.
  Run(0.2f);
  EXPECT_TRUE(claimedRow->GetGameObject()->activeSelf());
  EXPECT_LT(claimedRow->ContentWrapper->localScale().y, 1.0f);
  // The new row waits 0.3 s before it grows.
  EXPECT_EQ(Height(added), 0.0f);
  Run(0.2f);
  // Back in the pool after 0.35 s.
  EXPECT_FALSE(claimedRow->GetGameObject()->activeSelf());
  // The pooled row has its full height again, so whoever takes it next does not get a collapsed
  // one.
  EXPECT_EQ(Height(claimedRow), 150.0f);
  EXPECT_GT(Height(added), 0.0f);
  // That makes 0.7 s in all, enough for the 0.3 s wait and the whole growth.
  Run(0.3f);
  EXPECT_FLOAT_EQ(Height(added), 150.0f);
  EXPECT_FLOAT_EQ(added->ContentWrapper->localScale().y, 1.0f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(QuestsTabTest, ANewQuestShowsItsRibbonOnTheFirstDisplayOnly) {
  ReadyBoard(2);
  ASSERT_TRUE(manager->ActiveQuests()[0]->State()->IsNew());
  tab.Activate();
  EXPECT_TRUE(tab.Entries()[0]->NewRibbon->activeSelf());
  // Displaying the quest clears its new flag, but the ribbon already switched on stays until the
  // row is set up again.
  EXPECT_FALSE(manager->ActiveQuests()[0]->State()->IsNew());
  tab.Deactivate();
  tab.Activate();
  EXPECT_FALSE(tab.Entries()[0]->NewRibbon->activeSelf());
}

TEST_F(QuestsTabTest, ARowFollowsItsQuestToClaimable) {
  ReadyBoard(1);
  tab.Activate();
  QuestEntryDisplay* row = tab.Entries()[0];
  EXPECT_TRUE(row->InactiveState->activeSelf());
  EXPECT_FALSE(row->ClaimableState->activeSelf());
  EXPECT_TRUE(row->CancelButton->interactable());
  Goal();
  Goal();
  EXPECT_FALSE(row->InactiveState->activeSelf());
  EXPECT_TRUE(row->ClaimableState->activeSelf());
  // A quest that is ready to claim can no longer be cancelled.
  EXPECT_FALSE(row->CancelButton->interactable());
  EXPECT_EQ(dynamic_cast<zindle::QuestProgressBar*>(row->ProgressDisplay.Get())->ProgressFill->fillAmount(), 1.0f);
}

TEST_F(QuestsTabTest, TheTabIgnoresTheBoardUntilItIsReady) {
  tab.Activate();
  // Activation itself succeeds without a board; only the rows are missing.
  EXPECT_TRUE(tab.IsActivated());
  EXPECT_TRUE(tab.Entries().empty());
}

TEST_F(QuestsTabTest, ActivatingAnotherTabOrNoneDeactivatesThisOne) {
  ReadyBoard(2);
  tab.Activate();
  // Goes through the shared active tab and not through the tab itself, so this also shows that
  // Activate made the tab the active one.
  zindle::ATasksTab::SetActiveTab(nullptr);
  EXPECT_FALSE(tab.IsActivated());
  EXPECT_TRUE(tab.Entries().empty());
  // No longer listening: a board change adds no row.
  Goal();
  Goal();
  // While the tab is active, a claim brings in a replacement row, so an empty list here means the
  // tab has let go of the board.
  manager->ActiveQuests()[0]->Claim(1, "test");
  EXPECT_TRUE(tab.Entries().empty());
}

class OpenQuestsButtonTest : public questuitest::QuestBoardTest {};

TEST_F(OpenQuestsButtonTest, TheBadgeCountsClaimableQuestsWithTheMainQuestAndTheButtonWaitsForTheUnlock) {
  ReadyBoard(1);
  auto* hud = engine::GameObject::Create("hud");
  auto* hudView = hud->AddComponent<zindle::BaseParentViewBehaviour>();
  auto* go = engine::GameObject::Create("QuestsButton", hud->GetTransform());
  // Kept off until the button, badge and number are wired, so the component finds them all when it
  // becomes active.
  go->SetActive(false);
  auto* button = go->AddComponent<zindle::OpenQuestsButton>();
  button->Button = go->AddComponent<engine::Button>();
  button->HintGO = engine::GameObject::Create("Badge", go->GetTransform());
  button->HintNumber = button->HintGO->AddComponent<engine::Text>();
  go->SetActive(true);
  hudView->OnShowView(nullptr);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FALSE(button->HintGO->activeSelf());

  // The main quest needs one goal, the active quest two.
  Goal();
  EXPECT_EQ(button->HintNumber->text(), "1");
  Goal();
  EXPECT_TRUE(button->HintGO->activeSelf());
  EXPECT_EQ(button->HintNumber->text(), "2");
  // Claiming takes the quest out of the count at once: two become one, and the main quest's claim
  // below brings it to zero and hides the badge.
  manager->ActiveQuests()[0]->Claim(1, "test");
  EXPECT_EQ(button->HintNumber->text(), "1");
  manager->ActiveMainQuest()->Claim(1, "test");
  EXPECT_FALSE(button->HintGO->activeSelf());

  // Back below the unlock level the button goes; the level change that reaches it brings it back.
  zindle::SaveData::CampaignData()->SetCurrentCampaignLevelIndex(0);
  // The saved level index is changed before the event is sent, both here and below, so the button
  // finds the two in agreement when it reacts.
  zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventLevelChanged(0, nullptr));
  EXPECT_FALSE(go->activeSelf());
  zindle::SaveData::CampaignData()->SetCurrentCampaignLevelIndex(3);
  zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventLevelChanged(3, nullptr));
  EXPECT_TRUE(go->activeSelf());
}

}  // namespace
