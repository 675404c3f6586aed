// Toggles flipped by clicks, alone and in groups.

#include <deque>
#include <string>
#include <vector>

#include "tests/platform/engine/ui/ui_test_support.h"

namespace uitest {
namespace {

using engine::Toggle;
using engine::ToggleGroup;

// Drives toggles through taps on the screen and through their setters, then compares the resulting
// states with the values each toggle reported. MakeToggle grows toggles and changes in step, so
// one index names a toggle, its log and, as the tests use it, its slot on screen. SetUp has to
// build the canvas first because MakeToggle parents the box to it. Group tests run a frame after
// joining, before they read which member is on.
class ToggleTest : public UiTest {
 protected:
  void SetUp() override {
    canvas = MakeCanvas();
    MakeEventSystem();
  }

  // A toggle with a check mark, at a spot of its own in a row.
  Toggle* MakeToggle(const std::string& name, int slot) {
    Image* box = MakeImage(name, Under(canvas), {100.0f + 200.0f * slot, 100}, {100, 100});
    auto* toggle = box->GetGameObject()->AddComponent<Toggle>();
    // The mark is a child of the box, inset evenly: 10 + 80 + 10 fills the box's 100 pixels.
    Image* check = MakeImage(name + "Check", box->GetTransform(), {10, 10}, {80, 80});
    toggle->graphic = check;
    toggles.push_back(toggle);
    changes.emplace_back();
    std::vector<bool>* log = &changes.back();
    toggle->onValueChanged.Add(engine::Delegate<void(bool)>(log, 1, [log](bool on) { log->push_back(on); }));
    return toggle;
  }

  // Aims at the middle of the box: slot 2 covers x 500 to 600 and y 100 to 200, so the tap lands
  // at (550, 150).
  void Click(int slot) { Tap({150.0f + 200.0f * slot, 150}); }

  std::vector<bool> States() const {
    std::vector<bool> out;
    for (const Toggle* t : toggles) out.push_back(t->isOn());
    return out;
  }

  static float CheckAlpha(const Toggle* t) { return t->graphic->canvasRenderer()->GetAlpha(); }

  Canvas* canvas = nullptr;
  std::vector<Toggle*> toggles;
  // A deque keeps each change log where its subscriber points.
  std::deque<std::vector<bool>> changes;
};

TEST_F(ToggleTest, AClickFlipsItAndTellsTheNewState) {
  Toggle* t = MakeToggle("Sound", 0);
  Frame();
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(CheckAlpha(t), 0.0f) << "the check mark is hidden while off";

  Click(0);
  EXPECT_TRUE(t->isOn());
  // Tap runs a single frame, so the mark has to reach full alpha within it.
  EXPECT_EQ(CheckAlpha(t), 1.0f);
  Click(0);
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(changes[0], (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, SettingTheStateTellsOnlyRealChangesAndQuietSettingTellsNothing) {
  Toggle* t = MakeToggle("Music", 0);
  t->SetIsOn(true);
  t->SetIsOn(true);
  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(CheckAlpha(t), 0.0f) << "a quiet change still shows";
  t->SetIsOn(true);
  // Of the four calls, the repeated true and the quiet false leave no entry. The last true is
  // logged because the quiet call had really turned the state off.
  EXPECT_EQ(changes[0], (std::vector<bool>{true, true}));
}

TEST_F(ToggleTest, AToggleThatIsNotInteractableIgnoresClicks) {
  Toggle* t = MakeToggle("Vibration", 0);
  t->SetInteractable(false);
  Click(0);
  EXPECT_FALSE(t->isOn());
  // Its own flag is restored first, so the second click is stopped by the canvas group alone.
  t->SetInteractable(true);
  t->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
  Click(0);
  EXPECT_FALSE(t->isOn());
  EXPECT_TRUE(changes[0].empty());
}

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn) {
  auto* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
  for (int i = 0; i < 3; ++i) MakeToggle("Tab" + std::to_string(i), i)->SetGroup(group);
  Frame();
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false})) << "the group turns its first member on";

  Click(2);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  // The leading true was nobody's click: the group's own choice of a first member is reported like
  // any other change.
  EXPECT_EQ(changes[0], (std::vector<bool>{true, false}));
  EXPECT_EQ(changes[2], (std::vector<bool>{true}));

  Click(2);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true})) << "the one that is on cannot switch itself off";
  EXPECT_EQ(changes[2], (std::vector<bool>{true})) << "and nothing changed, so nothing is told";

  toggles[1]->SetIsOn(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));
}

TEST_F(ToggleTest, AGroupThatAllowsSwitchingOffCanBeAllOff) {
  auto* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
  // Set before anyone joins, so the first frame has no reason to turn a member on.
  group->SetAllowSwitchOff(true);
  for (int i = 0; i < 2; ++i) MakeToggle("Option" + std::to_string(i), i)->SetGroup(group);
  Frame();
  EXPECT_EQ(States(), (std::vector<bool>{false, false}));
  Click(0);
  // The second click turns the option off again, which a group with the default setting refuses.
  Click(0);
  EXPECT_EQ(States(), (std::vector<bool>{false, false}));
  EXPECT_FALSE(group->AnyTogglesOn());

  toggles[0]->SetIsOn(true);
  toggles[1]->SetIsOn(true);
  group->SetAllTogglesOff();
  EXPECT_EQ(States(), (std::vector<bool>{false, false}));
}

TEST_F(ToggleTest, AnInactiveMemberLeavesTheGroupUntilItComesBack) {
  auto* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
  for (int i = 0; i < 2; ++i) MakeToggle("Choice" + std::to_string(i), i)->SetGroup(group);
  Frame();
  EXPECT_EQ(group->ToggleCount(), 2);
  toggles[0]->GetGameObject()->SetActive(false);
  // The count drops at once, with no frame in between.
  EXPECT_EQ(group->ToggleCount(), 1);
  Click(1);
  EXPECT_EQ(States(), (std::vector<bool>{true, true})) << "the inactive one is not turned off";

  toggles[0]->GetGameObject()->SetActive(true);
  EXPECT_EQ(group->ToggleCount(), 2);
  // Both were on at this point; the returning member wins over the one clicked meanwhile.
  EXPECT_EQ(States(), (std::vector<bool>{true, false})) << "coming back on, it turns the others off";
}

}  // namespace
}  // namespace uitest
