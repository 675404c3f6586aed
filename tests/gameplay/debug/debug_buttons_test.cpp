// The debug buttons: each acts once per click while enabled, through the level manager or the bus.

#include "gameplay/debug/debug_buttons.h"

#include <gtest/gtest.h>

#include <vector>

#include "gameplay/events/event_shot_result.h"
#include "gameplay/events/event_skip_level.h"
#include "platform/engine/time.h"
#include "tests/gameplay/debug/debug_test_support.h"

namespace {

using namespace zindle;

// Builds a button of the wanted kind on the debug road, clicks it through its engine button, and
// reads the effect from the road's stage and level variables or from events on the bus.
class DebugButtonsTest : public debugtest::DebugRoadTest {
 protected:
  // The engine button goes on first and the object is activated last, so the debug button finds
  // its ButtonComponent when it becomes active.
  template <class B>
  B* MakeButton() {
    engine::GameObject* go = engine::GameObject::Create("DebugButton");
    go->SetActive(false);
    go->AddComponent<engine::Button>();
    B* b = go->AddComponent<B>();
    go->SetActive(true);
    return b;
  }
  static void Click(DebugButton* b) { b->ButtonComponent->onClick().Invoke(); }
};

TEST_F(DebugButtonsTest, SkipStageRaisesACheatSuccessAndTheRoadMovesOn) {
  auto* skip = MakeButton<DebugSkipStage>();
  std::vector<bool> cheats;
  ZindleGame::EventAggregator()->Register<EventShotResult>(EventHandler<EventShotResult>(
      this, engine::SlotId{1}, [&](EventShotResult& e) { cheats.push_back(e.IsSuccess && e.IsCheat); }));
  Click(skip);
  // The entry is true only if the result was both a success and a cheat.
  EXPECT_EQ(cheats, std::vector<bool>{true});
  EXPECT_EQ(stageIndex.Value(), 1);

  // Off and on again: one handler, one step.
  skip->SetEnabled(false);
  Click(skip);
  skip->SetEnabled(true);
  Click(skip);
  // Three clicks, two results: the middle click fell while the button was disabled. A handler
  // added twice on re-enabling would have made it three.
  EXPECT_EQ(cheats.size(), 2u);
}

TEST_F(DebugButtonsTest, PrevStageStepsBackAndSkipLevelGoesOnWithoutAnnouncingASkip) {
  manager->SetCurrentStage(1);
  Click(MakeButton<DebugPrevStage>());
  EXPECT_EQ(stageIndex.Value(), 0);

  int skips = 0;
  ZindleGame::EventAggregator()->Register<EventSkipLevel>(
      EventHandler<EventSkipLevel>(this, engine::SlotId{2}, [&](EventSkipLevel&) { ++skips; }));
  Click(MakeButton<DebugSkipLevel>());
  // The level change is not complete right after the click, so the road settles before the index
  // is read.
  Settle();
  EXPECT_EQ(levelIndex.Value(), 1);
  EXPECT_EQ(skips, 0);
}

TEST_F(DebugButtonsTest, TheTimeScaleButtonSetsItsScale) {
  auto* slow = MakeButton<DebugSetTimeScale>();
  slow->TimeScale = 0.25f;
  Click(slow);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
  // The time scale is global, so it is put back for the tests that follow.
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
