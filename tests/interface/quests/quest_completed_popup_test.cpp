// The completed-quest banner: one every four seconds of game time, the rest queued; a claim drops
// a queued quest or resets the banner on show. And the main quest's checkmarks.

#include "interface/quests/quest_completed_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interface/quests/quest_progress_display.h"
#include "meta/quests/quest.h"
#include "meta/quests/quest_events.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/time.h"
#include "tests/interface/quests/quests_ui_test_support.h"

namespace {

using zindle::Quest;
using zindle::QuestCompletedPopUp;

class QuestCompletedPopUpTest : public questuitest::QuestBoardTest {
 protected:
  void SetUp() override {
    QuestBoardTest::SetUp();
    Load();
    // A quarter second is exact in binary, so sixteen frames add up to 4.0 with no rounding drift.
    player->SetManualDelta(0.25f);
    auto* go = engine::GameObject::Create("banner");
    popup = go->AddComponent<QuestCompletedPopUp>();
    Frame();
    // The position in this list is the quest's number in the tests, and Index turns a quest back
    // into it.
    for (int i = 0; i < 3; ++i) quests.push_back(Quest::Create(pool[static_cast<std::size_t>(i)]));
  }

  // Goes through the event aggregator and not to the banner directly, so the banner's own
  // subscription is tested too.
  void Complete(int i) { zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventQuestCompleted(quests[static_cast<std::size_t>(i)])); }
  void Claimed(int i) {
    zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventQuestClaimed(quests[static_cast<std::size_t>(i)], false, "test"));
  }
  // The quest on show after each quarter second, until the time is up.
  std::vector<int> ShownOver(float seconds) {
    std::vector<int> shown;
    // Nine seconds make 36 frames. Each sample is taken after its frame, so the first one stands
    // for 0.25 s after the call.
    for (int f = 0; f < static_cast<int>(seconds / 0.25f); ++f) {
      Frame();
      shown.push_back(Index(popup->CurrentlyShownQuest()));
    }
    return shown;
  }
  // Compares by identity. An empty pointer, meaning no quest on show, gives -1.
  int Index(const std::shared_ptr<Quest>& q) const {
    for (std::size_t i = 0; i < quests.size(); ++i) {
      if (quests[i] == q) return static_cast<int>(i);
    }
    return -1;
  }
  // The first moment (seconds from now) at which each quest showed.
  std::vector<float> FirstShown(const std::vector<int>& shown, float startedAt) {
    // A quest that did not show keeps -1, which also marks that its first moment is still open.
    std::vector<float> at(quests.size(), -1.0f);
    for (std::size_t f = 0; f < shown.size(); ++f) {
      // Sample f is taken at the end of frame f + 1. With startedAt 0.25, sample 14 gives 0.25 +
      // 15 * 0.25 = 4.0.
      if (shown[f] >= 0 && at[static_cast<std::size_t>(shown[f])] < 0.0f) at[static_cast<std::size_t>(shown[f])] = startedAt + 0.25f * static_cast<float>(f + 1);
    }
    return at;
  }

  QuestCompletedPopUp* popup = nullptr;
  std::vector<std::shared_ptr<Quest>> quests;
};

TEST_F(QuestCompletedPopUpTest, ThreeCompletionsShowFourSecondsApart) {
  Complete(0);
  // This frame comes between the first completion and the others, so a quarter second has already
  // run when ShownOver begins; that is the 0.25 passed to FirstShown.
  Frame();
  Complete(1);
  Complete(2);
  EXPECT_EQ(Index(popup->CurrentlyShownQuest()), 0);
  EXPECT_EQ(popup->QueuedCount(), 2u);
  const std::vector<float> at = FirstShown(ShownOver(9.0f), 0.25f);
  EXPECT_FLOAT_EQ(at[1], 4.0f);
  EXPECT_FLOAT_EQ(at[2], 8.0f);
}

TEST_F(QuestCompletedPopUpTest, TheQueueHoldsWhileGameTimeStandsStill) {
  Complete(0);
  Complete(1);
  // The frames go on but game time does not. Six seconds would be more than enough for the second
  // quest if the banner counted real time.
  engine::Time::SetTimeScale(0.0f);
  const std::vector<int> shown = ShownOver(6.0f);
  // The scale is static, so it is put back before the checks and does not reach later tests.
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(shown.back(), 0);
  EXPECT_EQ(popup->QueuedCount(), 1u);
}

TEST_F(QuestCompletedPopUpTest, AClaimDropsAQueuedQuestAndResetsTheOneOnShow) {
  Complete(0);
  Complete(1);
  Complete(2);
  Claimed(1);
  // The claimed quest leaves from the middle of the line, so only quest 2 still waits.
  EXPECT_EQ(popup->QueuedCount(), 1u);
  Frame();
  // Claiming the one on show lets the next show on the next frame.
  Claimed(0);
  Frame();
  // Quest 2 is up after a single frame, without the four seconds, and quest 1 does not come back.
  EXPECT_EQ(Index(popup->CurrentlyShownQuest()), 2);
  EXPECT_EQ(popup->QueuedCount(), 0u);
}

TEST(MainQuestProgressDisplayTest, ChecksAsManyMarksAsTheCountWhenThereAreEnoughMarks) {
  struct Case {
    int count, required;
    std::vector<bool> expected;
  };
  // The marks must cover the required number, not just the count. Three or five fit on five marks,
  // so the count is lit; six do not fit, so 4 of 6 lights none even though four marks exist.
  for (const Case& c : {Case{2, 3, {true, true, false, false, false}}, Case{3, 5, {true, true, true, false, false}},
                        Case{4, 6, {false, false, false, false, false}}}) {
    engine::Player player;
    auto* go = engine::GameObject::Create("main");
    auto* display = go->AddComponent<zindle::MainQuestProgressDisplay>();
    for (int i = 0; i < 5; ++i) {
      display->Checkmarks.emplace_back(engine::GameObject::Create("mark" + std::to_string(i), go->GetTransform()));
      // Marks start switched off, so one that is on afterwards was lit by UpdateProgress.
      display->Checkmarks.back()->SetActive(false);
    }
    display->UpdateProgress(c.count, c.required, 0.0f);
    std::vector<bool> on;
    for (const auto& mark : display->Checkmarks) on.push_back(mark->activeSelf());
    EXPECT_EQ(on, c.expected) << c.count << " of " << c.required;
  }
}

}  // namespace
