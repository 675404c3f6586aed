// The level line of the head-up display: level numbers, one dot per stage that follows the stage
// index, and the scored stage's done animation.

#include "interface/hud/level_progress_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/variables/variables.h"
#include "gameplay/events/event_goal_scored.h"
#include "tests/interface/hud/hud_test_support.h"

namespace {

using zindle::StageState;
using zindle::StageStateDisplay;

// The dot's animator: the int "State" and the trigger "Done".
engine::AnimatorController DotAnimation() {
  // Each call builds a new controller, so dots share no animator definition.
  engine::AnimatorController c;
  c.AddParameter("State", engine::AnimatorControllerParameterType::Int);
  c.AddParameter("Done", engine::AnimatorControllerParameterType::Trigger);
  c.AddState("Idle", 1.0f, true);
  return c;
}

// Used by the registered template and by the dots MakeDisplay places beforehand, so made and
// placed dots carry the same animator and parameters and can be checked the same way.
void MakeDot(engine::GameObject& go) {
  auto* animator = go.AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(DotAnimation());
  // Keeps what was written while the dot is switched off, as the bar's dots do.
  animator->SetKeepAnimatorStateOnDisable(true);
  // States and DoneTriggers reach the animator through this field, so a dot built without it could
  // not be read.
  go.AddComponent<StageStateDisplay>()->Animator = animator;
}

// The variables are members and start at 0 for each test. The display holds pointers to them, so a
// test drives it by writing a value or calling Goal, never by handing it a number directly.
class LevelProgressDisplayTest : public hudtest::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // The builder names its root "dot", which is how a test tells a made dot from a placed one,
    // named "placed0" and so on.
    dotTemplate = engine::Resources::RegisterTemplate("hud/dot", [](engine::GameObject& root) {
      root.SetName("dot");
      MakeDot(root);
    });
  }

  // The display wired with the variables and the template, woken and shown; editorDots dots placed
  // beforehand, End after them.
  zindle::LevelProgressDisplay* MakeDisplay(int editorDots = 0) {
    engine::GameObject* go = engine::GameObject::Create("progress");
    // Kept inactive until its fields are set, so the component does not wake with null texts,
    // template or variables.
    go->SetActive(false);
    auto* display = go->AddComponent<zindle::LevelProgressDisplay>();
    display->CurrentLevelNumber = engine::GameObject::Create("current", go->GetTransform())->AddComponent<engine::Text>();
    display->NextLevelNumber = engine::GameObject::Create("next", go->GetTransform())->AddComponent<engine::Text>();
    for (int i = 0; i < editorDots; ++i) {
      engine::GameObject* dot = engine::GameObject::Create("placed" + std::to_string(i), go->GetTransform());
      MakeDot(*dot);
      display->StageDisplays.emplace_back(dot->GetComponent<StageStateDisplay>());
    }
    // Created after the placed dots, so End starts as the last child and any dot made later has to
    // be put before it.
    display->End = engine::GameObject::Create("end", go->GetTransform())->GetTransform();
    display->StageDisplayPrefab = dotTemplate;
    display->_currentLevelIndex = &levelIndex;
    display->_currentStageCount = &stageCount;
    display->_currentStageIndex = &stageIndex;
    // Waking comes before showing, since the display reads the variables and starts following them
    // in OnShowView.
    go->SetActive(true);
    display->OnShowView(nullptr);
    return display;
  }

  // One number per dot in list order, switched-off dots included: 0 is a default stage, 1 the
  // current one, 2 a done one. With three stages and stage index 1 the result is {2, 1, 0}.
  static std::vector<int> States(const zindle::LevelProgressDisplay* display) {
    std::vector<int> out;
    for (const auto& dot : display->StageDisplays) out.push_back(dot->Animator->GetInteger("State"));
    return out;
  }
  // Reads each dot's own flag, whatever its parents are. The vector has one entry per dot, so
  // comparing it also checks how many dots exist.
  static std::vector<bool> Active(const zindle::LevelProgressDisplay* display) {
    std::vector<bool> out;
    for (const auto& dot : display->StageDisplays) out.push_back(dot->GetGameObject()->activeSelf());
    return out;
  }
  // Counts recorded writes instead of reading the trigger, so one the animator has already
  // consumed still counts. Writes that were not applied are left out.
  static int DoneTriggers(const StageStateDisplay* dot) {
    int n = 0;
    for (const auto& w : dot->Animator->ParameterWrites()) {
      if (w.kind == engine::AnimatorParameterWrite::Kind::Trigger && w.name == "Done" && w.applied) ++n;
    }
    return n;
  }
  // Goes through the game's event aggregator, so it reaches a display only between its OnShowView
  // and OnHideView.
  static void Goal(int stage) { zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventGoalScored(stage, nullptr)); }

  engine::Template* dotTemplate = nullptr;
  zindle::IntVariable levelIndex{"CurrentLevelIndex", 0};
  zindle::IntVariable stageCount{"CurrentStageCount", 0};
  zindle::IntVariable stageIndex{"CurrentStageIndex", 0};
};

// ---- level numbers ----

TEST_F(LevelProgressDisplayTest, LevelNumbersAreOneBasedWithAtLeastTwoDigits) {
  auto* display = MakeDisplay();
  struct Case {
    int index;
    const char* current;
    const char* next;
  };
  // Index 98 is where the widths part: "99" keeps two digits while the next number needs three.
  // The largest int checks that the sum is done in a wider type, since 2147483647 + 1 does not fit
  // in an int.
  for (const Case& c : {Case{0, "01", "02"}, Case{6, "07", "08"}, Case{98, "99", "100"}, Case{99, "100", "101"},
                        Case{2147483647, "2147483648", "2147483649"}}) {
    levelIndex.SetValue(c.index);
    EXPECT_EQ(display->CurrentLevelNumber->text(), c.current) << c.index;
    EXPECT_EQ(display->NextLevelNumber->text(), c.next) << c.index;
  }
}

TEST_F(LevelProgressDisplayTest, ShowingTakesTheCurrentValuesAndHidingStopsFollowingThem) {
  // The values are set before the display exists, so no change signal can deliver them; they must
  // be read on showing.
  levelIndex.SetValue(4);
  stageCount.SetValue(3);
  stageIndex.SetValue(1);
  auto* display = MakeDisplay();
  EXPECT_EQ(display->CurrentLevelNumber->text(), "05");
  EXPECT_EQ(States(display), (std::vector<int>{2, 1, 0}));

  display->OnHideView(nullptr);
  // All three variables change and a goal is raised while hidden. Level text, dot count, states
  // and triggers must all stay as they were.
  levelIndex.SetValue(5);
  stageCount.SetValue(4);
  stageIndex.SetValue(2);
  Goal(0);
  EXPECT_EQ(display->CurrentLevelNumber->text(), "05");
  EXPECT_EQ(display->StageDisplays.size(), 3u);
  EXPECT_EQ(States(display), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(DoneTriggers(display->StageDisplays[0].Get()), 0);

  // Shown again, it catches up at once.
  display->OnShowView(nullptr);
  EXPECT_EQ(display->CurrentLevelNumber->text(), "06");
  // Four stages with index 2 give two done dots, a current one and a default one; the fourth dot
  // is made during this show.
  EXPECT_EQ(States(display), (std::vector<int>{2, 2, 1, 0}));
}

// ---- stage dots ----

TEST_F(LevelProgressDisplayTest, DotsGrowToTheStageCountNeverShrinkAndEndStaysLast) {
  // With one placed dot, the first step to a count of 3 has to make two more.
  auto* display = MakeDisplay(1);
  engine::Transform* end = display->End.Get();
  struct Step {
    int count;
    std::vector<bool> active;
  };
  // The steps build on each other: 2 switches the third dot off but keeps it, 5 turns it on again
  // and adds two, and 0 leaves five inactive dots.
  for (const Step& s : {Step{3, {true, true, true}}, Step{2, {true, true, false}},
                        Step{5, {true, true, true, true, true}}, Step{0, {false, false, false, false, false}}}) {
    stageCount.SetValue(s.count);
    EXPECT_EQ(Active(display), s.active) << s.count;
    // A new child is appended at the end, so End has to be moved behind the new dots each time the
    // list grows.
    EXPECT_EQ(end->GetSiblingIndex(), end->parent()->ChildCount() - 1) << s.count;
  }
  // The placed dot is the first; the rest were made under the display.
  EXPECT_EQ(display->StageDisplays[0]->GetGameObject()->Name(), "placed0");
  for (std::size_t i = 1; i < display->StageDisplays.size(); ++i) {
    EXPECT_EQ(display->StageDisplays[i]->GetGameObject()->Name(), "dot");
    EXPECT_EQ(display->StageDisplays[i]->GetTransform()->parent(), display->GetTransform());
  }
}

TEST_F(LevelProgressDisplayTest, DotsBeforeTheCurrentStageAreDoneAndTheRestDefault) {
  stageCount.SetValue(4);
  auto* display = MakeDisplay();
  const StageState D = StageState::Done, C = StageState::CurrentStage, N = StageState::Default;
  struct Case {
    int stage;
    std::vector<StageState> states;
  };
  // Index 4 equals the count, so every dot is done and none is current. Index -1 lies before the
  // first dot, so all stay default.
  for (const Case& c : {Case{0, {C, N, N, N}}, Case{2, {D, D, C, N}}, Case{3, {D, D, D, C}}, Case{4, {D, D, D, D}},
                        Case{-1, {N, N, N, N}}}) {
    stageIndex.SetValue(c.stage);
    std::vector<int> expected;
    for (StageState s : c.states) expected.push_back(static_cast<int>(s));
    EXPECT_EQ(States(display), expected) << c.stage;
  }
}

TEST_F(LevelProgressDisplayTest, AGoalPlaysTheScoredDotsDoneAnimationBeforeTheStageMovesOn) {
  auto* display = MakeDisplay();
  stageCount.SetValue(3);
  stageIndex.SetValue(1);
  // The stage index is still 1 here, so the done state of dot 1 can only come from the goal event.
  // Dot 2 stays at 0 until the index moves.
  Goal(1);
  StageStateDisplay* scored = display->StageDisplays[1].Get();
  EXPECT_EQ(DoneTriggers(scored), 1);
  EXPECT_EQ(States(display), (std::vector<int>{2, 2, 0}));

  // Moving the index writes the states again but must not trigger dot 1 a second time. Dot 0
  // became done through the index alone, so it never gets the trigger.
  stageIndex.SetValue(2);
  EXPECT_EQ(States(display), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(DoneTriggers(scored), 1);
  EXPECT_EQ(DoneTriggers(display->StageDisplays[0].Get()), 0);
  EXPECT_EQ(DoneTriggers(display->StageDisplays[2].Get()), 0);
}

TEST_F(LevelProgressDisplayTest, AGoalOfAStageWithoutADotIsIgnored) {
  stageCount.SetValue(2);
  auto* display = MakeDisplay();
  // With two dots the valid stages are 0 and 1: 2 is the first one past the end, 7 is far past it
  // and -1 lies before the start.
  for (int stage : {2, 7, -1}) Goal(stage);
  EXPECT_EQ(States(display), (std::vector<int>{1, 0}));
  for (const auto& dot : display->StageDisplays) EXPECT_EQ(DoneTriggers(dot.Get()), 0);
}

TEST_F(LevelProgressDisplayTest, ATemplateWithoutADotMakesNoEndlessObjects) {
  auto* display = MakeDisplay();
  // The template is swapped while the stage count is still 0, so no dot has been made from the
  // proper one.
  display->StageDisplayPrefab = engine::Resources::RegisterTemplate("hud/not-a-dot", [](engine::GameObject&) {});
  stageCount.SetValue(3);
  EXPECT_TRUE(display->StageDisplays.empty());
  // The list cannot reach 3 when no made object has a dot, so a loop waiting for that size would
  // not end. A single error shows that the display gives up after the first failed object.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "carries no StageStateDisplay"), 1);
}

}  // namespace
