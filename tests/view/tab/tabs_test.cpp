/*
 * Checks how a group of tab buttons picks, shows and remembers one tab. Showing or hiding the
 * screen reaches the group, which selects a default on the first show and keeps the choice
 * afterwards. Selecting a button shows the tab it points to, hides the others and updates the
 * toggles of the registered buttons. The tests read the outcome from the tabs' show state, the
 * marks on the buttons and the group's selected button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_data.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "view/state/a_toggleable_behaviour.h"
#include "view/tab/tabs.h"
#include "view/tree/base_parent_view_behaviour.h"
#include "view/tree/view_behaviour_types.h"

namespace {

using engine::GameObject;
using namespace zindle;

// Marks whether its button is selected.
struct Mark : AToggleableBehaviour {
  // Counts each update, also those that leave the state unchanged, so that a repeated write can be
  // detected.
  int writes = 0;
  void UpdateState() override { ++writes; }
};

// screen (root parent) > group (TabGroup, lists the three tabs) > button_i, tab_i
class TabsTest : public ::testing::Test {
 protected:
  // Everything is wired while the screen is inactive and switched on last, so that tabs, toggles,
  // priorities and the group's child list are in place when the objects become active.
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    screenObject = GameObject::Create("screen");
    screenObject->SetActive(false);
    screen = screenObject->AddComponent<BaseParentViewBehaviour>();
    GameObject* g = GameObject::Create("group", screenObject->GetTransform());
    group = g->AddComponent<TabGroup>();
    BaseParentViewBehaviour::ViewList tabList;
    // Buttons 1 and 2 tie for the highest priority, so the default must be button 1, the earlier
    // of the two.
    const int priorities[] = {1, 3, 3};
    for (int i = 0; i < 3; ++i) {
      GameObject* t = GameObject::Create("tab" + std::to_string(i), g->GetTransform());
      tabs.push_back(t->AddComponent<BaseTabController>());
      tabList.emplace_back(tabs.back());
      GameObject* b = GameObject::Create("button" + std::to_string(i), g->GetTransform());
      buttons.push_back(b->AddComponent<TabButton>());
      marks.push_back(b->AddComponent<Mark>());
      buttons.back()->Tab = tabs.back();
      buttons.back()->StateToggles = {marks.back()};
      buttons.back()->TabPriority = priorities[i];
    }
    group->SetManualChildViewBehaviours(tabList);
    screenObject->SetActive(true);
  }

  // Returns the index of the shown tab, or -1 when none is shown. It also fails the test if it
  // finds a second one.
  int Visible() const {
    int shown = -1;
    for (int i = 0; i < 3; ++i) {
      if (tabs[i]->GetShowState() == ShowState::Shown) {
        EXPECT_EQ(shown, -1) << "two tabs shown";
        shown = i;
      }
    }
    return shown;
  }
  std::vector<bool> Marks() const {
    std::vector<bool> out;
    for (auto* m : marks) out.push_back(m->State());
    return out;
  }
  void Click(TabButton* b) {
    engine::PointerEventData data;
    b->OnPointerClick(data);
  }

  engine::Player player;
  GameObject* screenObject = nullptr;
  BaseParentViewBehaviour* screen = nullptr;
  TabGroup* group = nullptr;
  std::vector<BaseTabController*> tabs;
  std::vector<TabButton*> buttons;
  std::vector<Mark*> marks;
};

TEST_F(TabsTest, FirstShowPicksTheEarliestOfTheHighestPriority) {
  ASSERT_TRUE(group->TabButtons().has_value());
  EXPECT_EQ(group->TabButtons()->size(), 3u);
  EXPECT_EQ(group->SelectedTab(), nullptr);
  screen->OnShowView(nullptr);
  EXPECT_EQ(group->SelectedTab(), buttons[1]);
  EXPECT_EQ(Visible(), 1);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
}

TEST_F(TabsTest, AnotherTabPickedByClickSurvivesHidingAndShowingTheGroup) {
  screen->OnShowView(nullptr);
  TabButton* selectedWhenClicked = nullptr;
  // Records the selection at the moment the click event fires, to check that the group has already
  // switched by then.
  buttons[2]->onClick.Connect(this, [&] { selectedWhenClicked = group->SelectedTab(); });
  Click(buttons[2]);
  EXPECT_EQ(selectedWhenClicked, buttons[2]);
  EXPECT_EQ(Visible(), 2);
  screen->OnHideView(nullptr);
  EXPECT_EQ(Visible(), -1);
  // Tab 2 must come back here, although the default choice would be tab 1.
  screen->OnShowView(nullptr);
  EXPECT_EQ(Visible(), 2);
  EXPECT_EQ(group->SelectedTab(), buttons[2]);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
  // The handler refers to a local variable of this test, so it is removed before that variable
  // goes out of scope.
  buttons[2]->onClick.DisconnectAll(this);
}

TEST_F(TabsTest, HiddenTabIsTransparentAndLetsThePointerThrough) {
  screen->OnShowView(nullptr);
  // SetUp adds neither a CanvasGroup nor a GraphicRaycaster, so finding them here means the tab
  // brings its own.
  auto* hiddenGroup = tabs[0]->GetComponent<engine::CanvasGroup>();
  auto* shownGroup = tabs[1]->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(hiddenGroup, nullptr);
  EXPECT_FLOAT_EQ(hiddenGroup->alpha(), 0.0f);
  EXPECT_FALSE(hiddenGroup->blocksRaycasts());
  EXPECT_FALSE(tabs[0]->GetComponent<engine::GraphicRaycaster>()->Enabled());
  EXPECT_TRUE(tabs[0]->ForceHide());
  EXPECT_FLOAT_EQ(shownGroup->alpha(), 1.0f);
  EXPECT_TRUE(shownGroup->blocksRaycasts());
  EXPECT_TRUE(shownGroup->interactable());
  EXPECT_TRUE(tabs[1]->GetComponent<engine::GraphicRaycaster>()->Enabled());
  // Interaction follows whether the parent shows the tab.
  screen->OnHideView(nullptr);
  EXPECT_FALSE(shownGroup->interactable());
}

TEST_F(TabsTest, ReselectingTheSelectedTabOnlyReappliesTheToggles) {
  screen->OnShowView(nullptr);
  // Mark 0 belongs to a button that is not selected. One more write on it shows that reselecting
  // refreshes the other buttons too, not just the selected one.
  const int before = marks[0]->writes;
  group->SelectTab(buttons[1]);
  EXPECT_EQ(marks[0]->writes, before + 1);
  EXPECT_EQ(Visible(), 1);
  EXPECT_EQ(group->SelectedTab(), buttons[1]);
}

TEST_F(TabsTest, DestroyedButtonLeavesTheGroup) {
  // From here on buttons[1] and marks[1] point to destroyed components, so this test must not call
  // Marks(). The tab is a separate object and lives on.
  engine::DestroyImmediate(buttons[1]->GetGameObject());
  EXPECT_EQ(group->TabButtons()->size(), 2u);
  // Of the remaining priorities, 1 and 3, button 2 wins. The choice is made before the first show,
  // which must then keep it.
  group->SelectDefaultTab();
  EXPECT_EQ(group->SelectedTab(), buttons[2]);
  screen->OnShowView(nullptr);
  EXPECT_EQ(tabs[2]->GetShowState(), ShowState::Shown);
  EXPECT_EQ(tabs[0]->GetShowState(), ShowState::Hidden);
}

TEST_F(TabsTest, UnregisteredTargetIsShownWhileEveryButtonIsDeselected) {
  screen->OnShowView(nullptr);
  GameObject* lone = GameObject::Create("lone");
  lone->SetActive(false);
  auto* stray = lone->AddComponent<TabButton>();
  stray->Tab = tabs[0];
  lone->SetActive(true);  // no group above: it registers nowhere
  // The stray button points to tab 0, so that tab is shown. No registered button is the selected
  // one, so all three marks go off, even that of button 0, which points to the same tab.
  group->SelectTab(stray);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Visible(), 0);
  // A button registered twice stands twice; unregistering drops one.
  group->RegisterTab(buttons[0]);
  group->UnregisterTab(buttons[0]);
  EXPECT_EQ(group->TabButtons()->size(), 3u);
}

TEST_F(TabsTest, EmptyGroupSelectsNothing) {
  GameObject* g = GameObject::Create("empty");
  auto* empty = g->AddComponent<TabGroup>();
  empty->SelectDefaultTab();
  EXPECT_EQ(empty->SelectedTab(), nullptr);
  // Showing must work without a tab to select, and the group itself still counts as visible.
  empty->OnShowView(nullptr);
  EXPECT_TRUE(empty->IsVisible());
}

}  // namespace
