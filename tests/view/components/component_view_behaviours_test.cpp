/*
 * Checks that a view switches the engine component beside it on and off as a parent view is shown
 * and hidden. Each test builds a child under one shared parent while the child is inactive, adds
 * the governed component and then the view, and activates it, so that waking links the view to the
 * parent. Show and Hide then drive the parent, and the test reads the component's flag and the
 * view's state. Probe views read the flag inside their own hooks, which pins the order:
 * single-component views switch before the hook, the list-driven universal view after it.
 */
#include "view/components/component_view_behaviours.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/view_scene_fixture.h"
#include "view/tree/base_parent_view_behaviour.h"
#include "view/tree/view_behaviour_types.h"

namespace {

using zindle::BaseParentViewBehaviour;
using zindle::ShowState;

class ComponentViewTest : public viewtest::SceneTest {
 protected:
  void SetUp() override {
    viewtest::SceneTest::SetUp();
    parentObject = engine::GameObject::Create("parent");
    parent = parentObject->AddComponent<BaseParentViewBehaviour>();
  }

 public:
  // A child object carrying the governed component and then the view, woken (and linked) at once.
  template <class Component, class View>
  View* MakeChild(Component** component) {
    // The child stays inactive while it is assembled, so the view does not wake until the governed
    // component is already beside it.
    engine::GameObject* go = Inactive("child", parentObject->GetTransform());
    *component = go->AddComponent<Component>();
    View* view = go->AddComponent<View>();
    go->SetActive(true);
    return view;
  }

  // Calls the parent's hook directly, so the parent itself needs nothing above it to be shown.
  void Show() { parent->OnShowView(nullptr); }
  void Hide() { parent->OnHideView(nullptr); }

  engine::GameObject* parentObject = nullptr;
  BaseParentViewBehaviour* parent = nullptr;
};

// The governed component's flag as the view's own show and hide hooks see it.
template <class Base>
class Probe : public Base {
 public:
  // The base is a template parameter, so Component() is found only through this->.
  void OnShow() override { enabledAtShow = this->Component()->Enabled(); }
  void OnHide() override { enabledAtHide = this->Component()->Enabled(); }
  // Both flags start as the opposite of what the tests expect, so a hook that never runs fails the
  // check instead of passing by luck.
  bool enabledAtShow = false;
  bool enabledAtHide = true;
};

// Runs one show and hide round for one pair of types. As a free function it can reach only the
// fixture's public members, which is why MakeChild, Show and Hide are public. A failed ASSERT
// leaves only this helper, so the remaining kinds are still tried, and kind tells the messages
// apart.
template <class Component, class View>
void ExpectSwitchedBeforeTheTree(ComponentViewTest& t, const char* kind) {
  Component* component = nullptr;
  auto* view = t.template MakeChild<Component, Probe<View>>(&component);
  ASSERT_TRUE(view->IsLinked()) << kind;
  t.Show();
  EXPECT_TRUE(component->Enabled()) << kind;
  EXPECT_TRUE(view->enabledAtShow) << kind;
  EXPECT_EQ(view->GetShowState(), ShowState::Shown) << kind;
  t.Hide();
  EXPECT_FALSE(component->Enabled()) << kind;
  EXPECT_FALSE(view->enabledAtHide) << kind;
  EXPECT_EQ(view->GetShowState(), ShowState::Hidden) << kind;
  // The fixture is reused for the next kind within the same test, so this child must be gone at
  // once and not at the end of a frame.
  engine::DestroyImmediate(view->GetGameObject());
}

TEST_F(ComponentViewTest, EachGovernedComponentRunsExactlyWhileItsViewIsShown) {
  ExpectSwitchedBeforeTheTree<engine::Animation, zindle::ViewAnimationBehaviour>(*this, "animation");
  ExpectSwitchedBeforeTheTree<engine::Animator, zindle::ViewAnimatorBehaviour>(*this, "animator");
  ExpectSwitchedBeforeTheTree<engine::RectMask2D, zindle::ViewRectMask2DBehaviour>(*this, "mask");
  ExpectSwitchedBeforeTheTree<engine::ParticleSystem, zindle::ViewParticlesBehaviour>(*this, "particles");
  ExpectSwitchedBeforeTheTree<engine::Text, zindle::ViewTextUiBehaviour>(*this, "text");
  ExpectSwitchedBeforeTheTree<engine::TrailRenderer, zindle::ViewTrailRendererBehaviour>(*this, "trail");
}

TEST_F(ComponentViewTest, AForceHiddenViewStillSwitchesItsComponentWithTheParentsPass) {
  engine::Animator* animator = nullptr;
  auto* view = MakeChild<engine::Animator, zindle::ViewAnimatorBehaviour>(&animator);
  view->SetForceHide(true);
  // Switched off by hand, so the enabled flag read after Show can only come from the parent's
  // pass. Force-hiding holds back the view's state, not its component.
  animator->SetEnabled(false);
  Show();
  EXPECT_EQ(view->GetShowState(), ShowState::Hidden);
  EXPECT_TRUE(animator->Enabled());
}

TEST_F(ComponentViewTest, AComponentAddedAgainIsFoundAtTheNextShow) {
  engine::Text* text = nullptr;
  auto* view = MakeChild<engine::Text, zindle::ViewTextUiBehaviour>(&text);
  Show();
  // Destroyed at once, so the Hide below already meets a view whose component is gone. The next
  // Show has to look the component up again and not keep the old pointer.
  engine::DestroyImmediate(text);
  Hide();  // nothing to switch, nothing breaks
  auto* again = view->GetGameObject()->AddComponent<engine::Text>();
  Show();
  EXPECT_EQ(view->Component(), again);
  Hide();
  EXPECT_FALSE(again->Enabled());
}

// ---- canvas group ----

TEST_F(ComponentViewTest, ACanvasGroupShowsAndBlocksAsSetAndHidesCompletely) {
  engine::CanvasGroup* group = nullptr;
  engine::GameObject* go = Inactive("child", parentObject->GetTransform());
  group = go->AddComponent<engine::CanvasGroup>();
  auto* view = go->AddComponent<zindle::ViewCanvasGroupBehaviour>();
  // Set before activation. The show pass must respect this false while still raising alpha to 1
  // and blocking raycasts; hiding clears all three values.
  view->_interactable = false;
  go->SetActive(true);

  Show();
  EXPECT_EQ(group->alpha(), 1.0f);
  EXPECT_FALSE(group->interactable());
  EXPECT_TRUE(group->blocksRaycasts());
  Hide();
  EXPECT_EQ(group->alpha(), 0.0f);
  EXPECT_FALSE(group->interactable());
  EXPECT_FALSE(group->blocksRaycasts());

  engine::DestroyImmediate(group);
  auto* again = go->AddComponent<engine::CanvasGroup>();
  // Half alpha differs from both values the view writes, so reading 1 afterwards proves that the
  // new group was found and written to.
  again->SetAlpha(0.5f);
  Show();
  EXPECT_EQ(view->CanvasGroup(), again);
  EXPECT_EQ(again->alpha(), 1.0f);
}

TEST_F(ComponentViewTest, ADestroyedShownViewGoesQuietly) {
  engine::CanvasGroup* group = nullptr;
  auto* view = MakeChild<engine::CanvasGroup, zindle::ViewCanvasGroupBehaviour>(&group);
  Show();
  // Destroy is deferred, so a frame has to run before the child is really gone. The parent's later
  // passes must then cope with a child that died while shown.
  engine::Destroy(view->GetGameObject());
  Frames(1);
  Hide();
  Show();
  EXPECT_TRUE(parent->IsAlive());
}

// ---- the universal view ----

class UniversalProbe : public zindle::ViewUniversalBehaviour {
 public:
  // Reads the first list entry, so the list must be filled before the view is shown. The flag
  // starts true, and the expected false proves both that the hook ran and that the list had not
  // been switched yet.
  void OnShow() override { firstAtShow = BehavioursToDisable.front()->Enabled(); }
  bool firstAtShow = true;
};

TEST_F(ComponentViewTest, TheUniversalViewSwitchesItsListAfterTheTree) {
  engine::GameObject* go = Inactive("child", parentObject->GetTransform());
  auto* a = go->AddComponent<engine::Animator>();
  // This component sits on an unrelated object outside the parent: the list, not the hierarchy,
  // decides what is switched.
  auto* b = engine::GameObject::Create("elsewhere")->AddComponent<engine::ParticleSystem>();
  auto* view = go->AddComponent<UniversalProbe>();
  view->BehavioursToDisable = {a, b};
  go->SetActive(true);
  a->SetEnabled(false);
  b->SetEnabled(false);
  Show();
  EXPECT_FALSE(view->firstAtShow);
  EXPECT_TRUE(a->Enabled());
  EXPECT_TRUE(b->Enabled());
  // The view's list still has an entry for the destroyed component, so Hide has to pass over it
  // and still switch the other one off.
  engine::DestroyImmediate(b->GetGameObject());
  Hide();
  EXPECT_FALSE(a->Enabled());
}

// With an empty list there is nothing to switch, yet the show state must still follow the parent
// both ways.
TEST_F(ComponentViewTest, AnEmptyUniversalViewOnlyChangesItsState) {
  engine::GameObject* go = Inactive("child", parentObject->GetTransform());
  auto* view = go->AddComponent<zindle::ViewUniversalBehaviour>();
  go->SetActive(true);
  Show();
  EXPECT_EQ(view->GetShowState(), ShowState::Shown);
  Hide();
  EXPECT_EQ(view->GetShowState(), ShowState::Hidden);
}

}  // namespace
