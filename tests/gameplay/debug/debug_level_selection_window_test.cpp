// The debug level selection: the entries of a cycle, paging through cycles, and choosing a level.

#include "gameplay/debug/debug_level_selection_window.h"

#include <gtest/gtest.h>

#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "tests/gameplay/debug/debug_test_support.h"

namespace {

using namespace zindle;

// Assembles the window from bare objects and leaves it inactive, so a test decides when it opens.
// The window spawns one entry per level of the shown cycle from a registered template; tests read
// these entries and click them, and a choice reaches both the level manager and the window's
// callback.
class LevelSelectionTest : public debugtest::DebugRoadTest {
 protected:
  void SetUp() override {
    DebugRoadTest::SetUp();
    engine::Resources::RegisterTemplate("Debug/GoToLevel", [](engine::GameObject& root) {
      auto* entry = root.AddComponent<DebugGoToLevel>();
      entry->Button = root.AddComponent<engine::Button>();
      entry->LevelNameDisplay = engine::GameObject::Create("Name", root.GetTransform())->AddComponent<engine::Text>();
    });
    engine::GameObject* go = engine::GameObject::Create("LevelSelection");
    go->SetActive(false);
    window = go->AddComponent<DebugLevelSelectionWindow>();
    window->GoToLevelButtonPrefab = engine::Resources::GetTemplate("Debug/GoToLevel");
    window->Parent = engine::GameObject::Create("Entries", go->GetTransform())->GetTransform();
    window->Levels = levels.get();
    window->ButtonNextCycle = engine::GameObject::Create("Next", go->GetTransform())->AddComponent<engine::Button>();
    window->ButtonPrevCycle = engine::GameObject::Create("Prev", go->GetTransform())->AddComponent<engine::Button>();
    window->CycleNumberDisplay = engine::GameObject::Create("Cycle", go->GetTransform())->AddComponent<engine::Text>();
    // Counts choices, which tells a click handled by the window from one handled by another
    // callback.
    window->DoOnLevelSelected = [this] { ++selected; };
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : window->SpawnedInstances()) names.push_back(e->LevelNameDisplay->text());
    return names;
  }
  // Activating the window fills it for the cycle of the current level, and the frame lets newly
  // made objects start.
  void Open() {
    window->GetGameObject()->SetActive(true);
    Frames(1);
  }

  DebugLevelSelectionWindow* window = nullptr;
  int selected = 0;
};

TEST_F(LevelSelectionTest, TheWindowOpensOnTheCurrentCycleAndPagesThroughCyclesNeverBelowTheFirst) {
  Open();
  EXPECT_EQ(window->CycleNumberDisplay->text(), "1");
  // Two levels per cycle here: cycle 0 lists "1" and "2", cycle 1 lists "3" and "4". Cycle numbers
  // and level names are shown from 1 but counted from 0.
  EXPECT_EQ(Names(), (std::vector<std::string>{"1", "2"}));
  window->ButtonPrevCycle->onClick().Invoke();
  // Already on the first cycle, so paging back leaves the index at 0.
  EXPECT_EQ(window->CurrentCycle(), 0);
  window->ButtonNextCycle->onClick().Invoke();
  EXPECT_EQ(window->CycleNumberDisplay->text(), "2");
  EXPECT_EQ(Names(), (std::vector<std::string>{"3", "4"}));
  // Old entries are gone from the parent only after a frame; counting the children earlier could
  // include them.
  Frames(1);
  EXPECT_EQ(window->Parent->ChildCount(), 2) << "the entries of the cycle before are gone";
}

TEST_F(LevelSelectionTest, ChoosingAnEntryGoesToThatLevelAndTellsTheWindow) {
  Open();
  window->GoToNextCycle();
  // Second entry of cycle 1: 1 * 2 + 1 = 3.
  window->SpawnedInstances()[1]->Button->onClick().Invoke();  // level index 3
  EXPECT_EQ(selected, 1);
  Settle();
  EXPECT_EQ(levelIndex.Value(), 3);
  EXPECT_EQ(SaveData::CampaignData()->CurrentCampaignLevelIndex(), 3);

  // Opened again, the window shows the cycle of the level now played.
  window->GetGameObject()->SetActive(false);
  window->CycleNumberDisplay->SetText("");
  Open();
  // Level index 3 with two levels per cycle gives 3 / 2 = 1, so the cycle is worked out anew on
  // opening.
  EXPECT_EQ(window->CurrentCycle(), 1);
}

// Initialize must replace the click handler, not add one. After two calls a click reports only 9,
// and the window's own counter stays at 0 because its handler was replaced as well.
TEST_F(LevelSelectionTest, AnEntryInitialisedAgainKeepsOnlyItsNewHandler) {
  Open();
  DebugGoToLevel* entry = window->SpawnedInstances()[0].Get();
  std::vector<int> calls;
  entry->Initialize(7, "8", [&](int i) { calls.push_back(i); });
  entry->Initialize(9, "10", [&](int i) { calls.push_back(i); });
  entry->Button->onClick().Invoke();
  EXPECT_EQ(calls, std::vector<int>{9});
  EXPECT_EQ(entry->LevelNameDisplay->text(), "10");
  EXPECT_EQ(selected, 0);
}

}  // namespace
