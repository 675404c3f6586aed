/*
 * Builds small object trees, drives them by hand and compares the order of the hooks with an
 * expected log. A test makes its objects inactive, adds and wires the views, then activates them
 * parent first, since activation is what links a view to the parent above it. Show and hide passes
 * are then started by calling the top parent directly with a null parent, and the hooks write into
 * one log owned by the fixture, which tests clear after the setup so that link entries do not mix
 * in. The bubbling tests use bare event nodes chained by explicit calls instead of by the object
 * hierarchy. The last group destroys children and parents in both orders to check that neither
 * side keeps a link to the other.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <tuple>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/transform.h"
#include "view/tree/a_base_view_behaviour.h"
#include "view/tree/a_view_behaviour.h"
#include "view/tree/base_parent_view_behaviour.h"
#include "view/tree/i_parent_view_behaviour.h"
#include "view/tree/i_root_parent_behaviour.h"
#include "view/tree/parent_view_behaviour.h"
#include "view/tree/view_behaviour_types.h"

namespace {

using engine::GameObject;
using zindle::ABaseViewBehaviour;
using zindle::AViewBehaviour;
using zindle::BaseParentViewBehaviour;
using zindle::EventBehaviour;
using zindle::GameEventParam;
using zindle::IRootParentBehaviour;
using zindle::ParentViewBehaviour;
using zindle::ShowState;
using zindle::ViewBehaviourLinkType;
using zindle::ViewBehaviourParentType;

using Log = std::vector<std::string>;

// Writes its hooks into a shared log under its object's name.
template <class Base>
struct Recording : Base {
  // Null means silent: views added with AddComponent directly, not through the fixture's Add, run
  // their hooks without leaving entries in the log.
  Log* log = nullptr;
  // Calls of OnShowView, whether or not they changed the state.
  int showViews = 0;
  void OnShowView(BaseParentViewBehaviour* p) override {
    ++showViews;
    Base::OnShowView(p);
  }
  void OnShow() override {
    if (log) log->push_back(this->Name() + ":show");
  }
  void OnHide() override {
    if (log) log->push_back(this->Name() + ":hide");
  }
  void OnLinked(zindle::IParentViewBehaviour* p) override {
    // The base runs first and the entry is written after it, so anything the base did inside
    // OnLinked would stand before ":linked" in the log. The expected order linked, hideView, hide
    // therefore shows that the hiding happens after this hook has returned.
    Base::OnLinked(p);
    if (log) log->push_back(this->Name() + ":linked");
  }
  void OnUnlinked() override {
    Base::OnUnlinked();
    if (log) log->push_back(this->Name() + ":unlinked");
  }
  void OnHideView(BaseParentViewBehaviour* p) override {
    // Written before the base call, unlike the link hooks, because the base call is what leads to
    // OnHide. This gives "a:hideView" then "a:hide", and a hideView with no hide after it means
    // that the view was already hidden.
    if (log) log->push_back(this->Name() + ":hideView");
    Base::OnHideView(p);
  }
};

struct Leaf : Recording<AViewBehaviour> {};
struct Parent : Recording<BaseParentViewBehaviour> {};
struct SelfLinkingParent : Recording<ParentViewBehaviour> {};
// One override serves both bases, so a call through either interface ends in the same link list.
// The qualified BaseParentViewBehaviour:: call is needed because an unqualified one would dispatch
// back to this override and recurse without end.
struct Root : Recording<BaseParentViewBehaviour>, IRootParentBehaviour {
  bool LinkViewBehavior(ABaseViewBehaviour* v) override { return BaseParentViewBehaviour::LinkViewBehavior(v); }
  bool IsViewBehaviorLinked(const ABaseViewBehaviour* v) const override {
    return BaseParentViewBehaviour::IsViewBehaviorLinked(v);
  }
};
// Same shape as Root but an unrelated type. No object gets one; it serves as the wrong type to ask
// for in the root lookup test.
struct OtherRoot : BaseParentViewBehaviour, IRootParentBehaviour {
  bool LinkViewBehavior(ABaseViewBehaviour* v) override { return BaseParentViewBehaviour::LinkViewBehavior(v); }
  bool IsViewBehaviorLinked(const ABaseViewBehaviour* v) const override {
    return BaseParentViewBehaviour::IsViewBehaviorLinked(v);
  }
};

class ViewTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { zindle::DomainReloadHandler::OnRuntimeLoad(); }

  // An inactive object under parent (or a root), so that components wake only once wired.
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
    go->SetActive(false);
    return go;
  }
  template <class T>
  T* Add(GameObject* go) {
    T* c = go->AddComponent<T>();
    // This is early enough only because Make returned an inactive object. On an active one the
    // first hooks could run inside AddComponent, while log is still null, and their entries would
    // be lost. T must have a log member, so Probe and OtherRoot cannot be added this way.
    c->log = &log;
    return c;
  }

  // Declared before the player, which tears the scene down (and its hooks write here).
  Log log;
  int heard = 0;
  engine::Player player;
};

// ---- Show and hide passes ----

TEST_F(ViewTreeTest, ParentShowsChildrenInLinkOrderBeforeItsOwnHookAndIsAlreadyShown) {
  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  std::vector<Leaf*> leaves;
  for (const char* n : {"a", "b", "c"}) leaves.push_back(Add<Leaf>(Make(n, p)));
  // Reads the parent's state from inside a child's show hook, the one moment that tells whether
  // the parent became Shown before or after visiting its children. It writes no log entry, so the
  // expected order below lists a, b, c and p alone.
  struct Probe : AViewBehaviour {
    BaseParentViewBehaviour* watched = nullptr;
    ShowState seen = ShowState::Undefined;
    void OnShow() override { seen = watched->GetShowState(); }
  };
  auto* probe = Make("probe", p)->AddComponent<Probe>();
  probe->watched = parent;
  for (GameObject* go : {p}) go->SetActive(true);
  // Each activation links one leaf, so this loop fixes the link order as a, b, c. The parent is
  // already active at this point.
  for (Leaf* l : leaves) l->GetGameObject()->SetActive(true);
  probe->GetGameObject()->SetActive(true);
  log.clear();

  parent->OnShowView(nullptr);
  EXPECT_EQ(log, (Log{"a:show", "b:show", "c:show", "p:show"}));
  EXPECT_EQ(probe->seen, ShowState::Shown);
  for (Leaf* l : leaves) EXPECT_EQ(l->GetShowState(), ShowState::Shown);

  log.clear();
  parent->OnHideView(nullptr);
  // A hide pass nests: the parent's OnHideView is entered first, each child then goes through
  // hideView and hide before the next one starts, and the parent's own hide hook closes the pass.
  EXPECT_EQ(log, (Log{"p:hideView", "a:hideView", "a:hide", "b:hideView", "b:hide", "c:hideView", "c:hide", "p:hide"}));
  for (Leaf* l : leaves) EXPECT_EQ(l->GetShowState(), ShowState::Hidden);
}

TEST_F(ViewTreeTest, ChildLinkedToAnUndefinedParentWaitsAndToAHiddenParentIsHiddenAtOnce) {
  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  p->SetActive(true);
  auto* early = Add<Leaf>(Make("early", p));
  early->GetGameObject()->SetActive(true);
  EXPECT_TRUE(early->IsLinked());
  // The parent is active but has been neither shown nor hidden, so it has no state to hand on and
  // the new child keeps Undefined until the first pass.
  EXPECT_EQ(early->GetShowState(), ShowState::Undefined);

  // Moves the parent from Undefined to Hidden, which is the difference between the early and the
  // late child. The early one is hidden by this pass too; the clear after it removes those
  // entries.
  parent->OnHideView(nullptr);
  log.clear();
  auto* late = Add<Leaf>(Make("late", p));
  late->GetGameObject()->SetActive(true);
  EXPECT_EQ(late->GetShowState(), ShowState::Hidden);
  // It was never shown, yet its hide hook runs when it is linked.
  EXPECT_EQ(log, (Log{"late:linked", "late:hideView", "late:hide"}));
}

// All three conditions must hold for Shown: the parent is shown, the object is active and nothing
// forces it hidden. Just the first row meets them. The third row, for example, is shown by its
// parent and active, yet the force flag wins.
TEST_F(ViewTreeTest, VisibilityFollowsParentActivationAndForceHide) {
  // (shown by parent, object active, force-hidden) -> state
  const std::vector<std::tuple<bool, bool, bool, ShowState>> cases = {
      {true, true, false, ShowState::Shown},   {true, false, false, ShowState::Hidden},
      {true, true, true, ShowState::Hidden},   {false, true, false, ShowState::Hidden},
      {false, false, true, ShowState::Hidden},
  };
  for (const auto& [shown, active, forced, expected] : cases) {
    GameObject* p = Make("p");
    auto* parent = Add<Parent>(p);
    GameObject* c = Make("c", p);
    auto* leaf = Add<Leaf>(c);
    p->SetActive(true);
    // Switched on first in every case so that the view links to its parent, and only then to the
    // value under test. The pass below runs last, when both the flag and the activity are final.
    c->SetActive(true);
    leaf->SetForceHidden(forced);
    c->SetActive(active);
    if (shown) parent->OnShowView(nullptr); else parent->OnHideView(nullptr);
    EXPECT_EQ(leaf->GetShowState(), expected) << shown << active << forced;
    // Takes c with it, so each row starts from a fresh tree and no linked view of an earlier row
    // takes part in the next pass.
    engine::DestroyImmediate(p);
  }
}

TEST_F(ViewTreeTest, ActivatingAnInactiveChildUnderAShownParentShowsItOnce) {
  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  GameObject* c = Make("c", p);
  auto* leaf = Add<Leaf>(c);
  p->SetActive(true);
  c->SetActive(true);
  // The on and off pair links the view and then leaves it inactive. The link outlasts the
  // deactivation, so the activation further down logs "c:show" without a second "c:linked", and it
  // needs no new pass from the parent.
  c->SetActive(false);
  parent->OnShowView(nullptr);
  EXPECT_NE(leaf->GetShowState(), ShowState::Shown);
  log.clear();
  c->SetActive(true);
  EXPECT_EQ(leaf->GetShowState(), ShowState::Shown);
  EXPECT_EQ(log, (Log{"c:show"}));
  c->SetActive(false);
  EXPECT_EQ(leaf->GetShowState(), ShowState::Hidden);
}

TEST_F(ViewTreeTest, ForceHiddenChildShowsOnceWhenReleasedAndShowIsNotRepeated) {
  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  GameObject* c = Make("c", p);
  auto* leaf = Add<Leaf>(c);
  p->SetActive(true);
  c->SetActive(true);
  leaf->SetForceHide(true);
  parent->OnShowView(nullptr);
  EXPECT_EQ(leaf->GetShowState(), ShowState::Hidden);
  log.clear();
  leaf->SetForceHidden(false);
  EXPECT_EQ(log, (Log{"c:show"}));
  // Two ways of asking again for a state already reached, and neither adds an entry. The parent's
  // own hook is silent as well: a second OnShowView on a parent that is already shown does not log
  // another "p:show".
  leaf->UpdateVisibility(ShowState::Shown);
  parent->OnShowView(nullptr);
  EXPECT_EQ(log, (Log{"c:show"}));
}

TEST_F(ViewTreeTest, DisablingOnlyTheComponentLeavesTheViewAsItWas) {
  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  GameObject* c = Make("c", p);
  auto* leaf = Add<Leaf>(c);
  p->SetActive(true);
  c->SetActive(true);
  parent->OnShowView(nullptr);
  // The object stays active here; just the component is switched off. Visibility depends on the
  // object's activity, so the view stays Shown, whereas SetActive(false) on the object would hide
  // it.
  leaf->SetEnabled(false);
  EXPECT_EQ(leaf->GetShowState(), ShowState::Shown);
}

// ---- Linking during a pass ----

// Links a prepared view to its parent from inside its own show hook.
struct LinkingLeaf : Leaf {
  BaseParentViewBehaviour* parent = nullptr;
  ABaseViewBehaviour* toLink = nullptr;
  void OnShow() override {
    Leaf::OnShow();
    // The pointer is emptied before LinkViewBehavior is entered, so a show hook that runs again,
    // even from within this call, does not link the same view twice.
    if (toLink) parent->LinkViewBehavior(std::exchange(toLink, nullptr));
  }
};

TEST_F(ViewTreeTest, ChildLinkedDuringAPassIsShownOnceByThatPassBeforeTheParentHook) {
  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  GameObject* a = Make("a", p);
  auto* linker = Add<LinkingLeaf>(a);
  // A manual view, linked only by the hook.
  GameObject* late = Make("late");
  auto* lateView = Add<Leaf>(late);
  // Must be set before the object is activated, because activation is when an automatic view looks
  // for its parent. The object is active before the pass since an inactive view would end up
  // hidden instead of shown.
  lateView->SetLinkType(ViewBehaviourLinkType::Manual);
  late->SetActive(true);
  p->SetActive(true);
  a->SetActive(true);
  linker->parent = parent;
  linker->toLink = lateView;
  log.clear();

  // The pass starts with one child. While a is in its show hook the list grows to two, and the
  // pass must read the list as it stands then, not a count taken at the start, to reach late
  // before it runs the parent's hook.
  parent->OnShowView(nullptr);
  EXPECT_EQ(log, (Log{"a:show", "late:linked", "late:show", "p:show"}));
  EXPECT_EQ(parent->LinkedViewBehaviors().size(), 2u);
  // The link leaves the new child to the running pass instead of showing it itself as well.
  EXPECT_EQ(lateView->showViews, 1);
}

TEST_F(ViewTreeTest, APassRestartedFromAChildEndsTheOuterPassAfterIt) {
  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  struct Restarter : Leaf {
    BaseParentViewBehaviour* parent = nullptr;
    int restarts = 0;
    void OnShow() override {
      Leaf::OnShow();
      // The counter lets just the first show restart the pass. The inner show pass calls this hook
      // again with restarts at 1; without the check it would start another pass each time and
      // recurse without end.
      if (restarts++ == 0) {
        // Hide and show the parent again from inside its own pass.
        parent->OnHideView(nullptr);
        parent->OnShowView(nullptr);
      }
    }
  };
  auto* first = Add<Restarter>(Make("a", p));
  auto* second = Add<Leaf>(Make("b", p));
  p->SetActive(true);
  first->GetGameObject()->SetActive(true);
  second->GetGameObject()->SetActive(true);
  first->parent = parent;
  log.clear();
  // Trace: the outer pass shows a, whose hook hides everyone and then shows a, b and p. Back in
  // the outer pass b is left out and the second "p:show" follows. b gets a hide entry although it
  // had not been shown yet, because it goes from Undefined to Hidden.
  parent->OnShowView(nullptr);
  // The inner passes visit everyone; the outer one stops and only runs its own hook.
  EXPECT_EQ(log, (Log{"a:show", "p:hideView", "a:hideView", "a:hide", "b:hideView", "b:hide", "p:hide", "a:show", "b:show",
                      "p:show", "p:show"}));
  EXPECT_EQ(second->GetShowState(), ShowState::Shown);
  // b is visited by the inner show pass only; the outer one does not come back to it.
  EXPECT_EQ(second->showViews, 1);
}

// ---- Links ----

TEST_F(ViewTreeTest, LinkingTwiceKeepsOneLinkForPassesAndEvents) {
  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  GameObject* c = Make("c", p);
  auto* leaf = Add<Leaf>(c);
  p->SetActive(true);
  c->SetActive(true);
  // Activating c has already linked the leaf, so this is the second link. The call still answers
  // true, meaning that the view is linked afterwards, not that something was added.
  EXPECT_TRUE(parent->LinkViewBehavior(leaf));
  EXPECT_EQ(parent->LinkedViewBehaviors().size(), 1u);
  // An assertion that ends the test, because the next line dereferences the optional list of event
  // children.
  ASSERT_TRUE(parent->ChildEventBehaviors().has_value());
  EXPECT_EQ(parent->ChildEventBehaviors()->size(), 1u);

  // Adds one for each "Ping" that reaches the parent. Were the leaf subscribed twice, one send
  // would be heard twice and the count would be 2.
  parent->OnGameEvent.Add(engine::Delegate<void(const std::string&, const GameEventParam&)>(
      &heard, 1, [this](const std::string& id, const GameEventParam&) { heard += id == "Ping"; }));
  leaf->SendGameEvent("Ping");
  EXPECT_EQ(heard, 1);
}

TEST_F(ViewTreeTest, ManualListLinksOnlyPresentEntriesInOrderAndIsConsumed) {
  GameObject* holder = Make("holder");
  auto* b = Add<Leaf>(Make("b", holder));
  auto* a = Add<Leaf>(Make("a", holder));
  a->SetLinkType(ViewBehaviourLinkType::Manual);
  b->SetLinkType(ViewBehaviourLinkType::Manual);
  GameObject* dead = Make("dead", holder);
  auto* gone = dead->AddComponent<Leaf>();
  holder->SetActive(true);
  a->GetGameObject()->SetActive(true);
  b->GetGameObject()->SetActive(true);
  // The reference has to be taken while the view is still alive. After the destruction it stands
  // for an entry that was once set, which is a different case from the plain null entry in the
  // list below.
  engine::Ref<ABaseViewBehaviour> goneRef(gone);
  engine::DestroyImmediate(dead);

  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  // Set while p is inactive, since the list is read and emptied when the parent is activated. The
  // four entries give two links, a and then b: the order of the list, although b was created first
  // under holder.
  parent->SetManualChildViewBehaviours(BaseParentViewBehaviour::ViewList{a, nullptr, goneRef, b});
  p->SetActive(true);
  EXPECT_FALSE(parent->ManualChildViewBehaviours().has_value());
  ASSERT_EQ(parent->LinkedViewBehaviors().size(), 2u);
  EXPECT_EQ(parent->LinkedViewBehaviors()[0].Get(), a);
  EXPECT_EQ(parent->LinkedViewBehaviors()[1].Get(), b);
  log.clear();
  parent->OnShowView(nullptr);
  EXPECT_EQ(log, (Log{"a:show", "b:show", "p:show"}));
}

// The two searches start at different places. The leaf begins on its own object and finds
// midParent there. The self-linking parent has to begin one level higher, or it would find itself,
// and so it links to top.
TEST_F(ViewTreeTest, LeafLinksToParentOnItsOwnObjectButASelfLinkingParentSkipsItsObject) {
  GameObject* top = Make("top");
  auto* topParent = Add<Parent>(top);
  GameObject* mid = Make("mid", top);
  auto* midParent = Add<SelfLinkingParent>(mid);
  auto* midLeaf = Add<Leaf>(mid);
  top->SetActive(true);
  mid->SetActive(true);
  EXPECT_TRUE(topParent->IsViewBehaviorLinked(midParent));
  EXPECT_TRUE(midParent->IsViewBehaviorLinked(midLeaf));
  EXPECT_FALSE(topParent->IsViewBehaviorLinked(midLeaf));
}

TEST_F(ViewTreeTest, RootParentTypeSkipsPlainParentsAndTheRootIsReturnedByType) {
  GameObject* r = Make("r");
  auto* root = Add<Root>(r);
  GameObject* m = Make("m", r);
  auto* plain = Add<Parent>(m);
  GameObject* c = Make("c", m);
  auto* leaf = Add<Leaf>(c);
  // Chosen before activation because the search for the parent runs then. With this type the
  // search passes the nearer plain parent on m and goes on to the root on r.
  leaf->SetParentType(ViewBehaviourParentType::Root);
  r->SetActive(true);
  m->SetActive(true);
  c->SetActive(true);
  EXPECT_TRUE(root->IsViewBehaviorLinked(leaf));
  EXPECT_FALSE(plain->IsViewBehaviorLinked(leaf));
  EXPECT_EQ(leaf->GetRootParentViewBehaviour<Root>(), root);
  // The lookup has two distinct failures: a root of another type throws, while the absence of a
  // root, as for the lone leaf below, gives null. Callers must be ready for both.
  EXPECT_THROW(leaf->GetRootParentViewBehaviour<OtherRoot>(), std::bad_cast);

  GameObject* lone = Make("lone");
  auto* alone = Add<Leaf>(lone);
  lone->SetActive(true);
  EXPECT_EQ(alone->GetRootParentViewBehaviour<Root>(), nullptr);
  EXPECT_FALSE(alone->IsLinked());
}

// A root is a parent view through two bases; an ordinary leaf below it must still find it.
TEST_F(ViewTreeTest, LeafLinksToTheNearestRootAsItsImmediateParent) {
  GameObject* r = Make("r");
  auto* root = Add<Root>(r);
  GameObject* c = Make("c", r);
  auto* leaf = Add<Leaf>(c);
  r->SetActive(true);
  c->SetActive(true);
  EXPECT_TRUE(root->IsViewBehaviorLinked(leaf));
  // No pass has run here, so this checks that linking left the leaf in the same state as the root,
  // not that something was shown.
  EXPECT_EQ(leaf->GetShowState(), root->GetShowState());
}

TEST_F(ViewTreeTest, UnlinkRequestDropsTheViewWithoutHidingIt) {
  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  GameObject* c = Make("c", p);
  auto* leaf = Add<Leaf>(c);
  p->SetActive(true);
  c->SetActive(true);
  parent->OnShowView(nullptr);
  // The request clears both records the parent keeps, the linked views and the event children, but
  // it leaves the visible state alone. From then on the view is on its own: the later hide pass
  // does not reach it and it stays Shown.
  leaf->UnlinkFromParentBehaviour();
  EXPECT_FALSE(leaf->IsLinked());
  EXPECT_FALSE(parent->IsViewBehaviorLinked(leaf));
  EXPECT_TRUE(parent->ChildEventBehaviors()->empty());
  EXPECT_EQ(leaf->GetShowState(), ShowState::Shown);
  EXPECT_FALSE(parent->UnlinkViewBehavior(leaf));
  parent->OnHideView(nullptr);
  EXPECT_EQ(leaf->GetShowState(), ShowState::Shown);
}

TEST_F(ViewTreeTest, MovingARelinkingViewFollowsTheNewParentAndUnlinksWithoutOne) {
  GameObject* p1 = Make("p1");
  auto* first = Add<Parent>(p1);
  GameObject* p2 = Make("p2");
  auto* second = Add<Parent>(p2);
  GameObject* c = Make("c", p1);
  auto* leaf = Add<Leaf>(c);
  leaf->RelinkOnParentChange = true;
  GameObject* c2 = Make("c2", p1);
  auto* stay = Add<Leaf>(c2);
  for (GameObject* go : {p1, p2, c, c2}) go->SetActive(true);
  second->OnShowView(nullptr);

  // The move itself triggers the relink. The first parent was not shown and the second was, so
  // Shown can only have come from the new parent as part of linking, without another pass.
  c->GetTransform()->SetParent(p2->GetTransform());
  EXPECT_FALSE(first->IsViewBehaviorLinked(leaf));
  EXPECT_TRUE(second->IsViewBehaviorLinked(leaf));
  EXPECT_EQ(leaf->GetShowState(), ShowState::Shown);

  c->GetTransform()->SetParent(nullptr);
  EXPECT_FALSE(second->IsViewBehaviorLinked(leaf));
  EXPECT_FALSE(leaf->IsLinked());

  // Without the flag a move keeps the old link.
  c2->GetTransform()->SetParent(p2->GetTransform());
  EXPECT_TRUE(first->IsViewBehaviorLinked(stay));
}

// ---- Bubbling ----

struct Node : EventBehaviour {
  Log* log = nullptr;
  bool stop = false;
  void HandleGameEvent(const std::string& id, bool& stopPropagation, const GameEventParam& param) override {
    std::string value = param.has_value() ? std::to_string(std::any_cast<int>(param)) : "-";
    log->push_back(Name() + ":" + id + ":" + value);
    stopPropagation = stop;
  }
};

// Sets up the chain leaf, mid, top as nodes 0, 1 and 2. The three objects are separate roots, so
// an event climbs along the AddChildBehaviour links and not along the transforms.
class BubblingTest : public ViewTreeTest {
 protected:
  void SetUp() override {
    ViewTreeTest::SetUp();
    for (const char* n : {"leaf", "mid", "top"}) {
      GameObject* go = GameObject::Create(n);
      nodes.push_back(go->AddComponent<Node>());
      nodes.back()->log = &log;
    }
    nodes[1]->AddChildBehaviour(nodes[0]);
    nodes[2]->AddChildBehaviour(nodes[1]);
  }
  std::vector<Node*> nodes;
};

TEST_F(BubblingTest, EventClimbsToTheTopAndStopsWhereAskedOrSkipsSelf) {
  nodes[0]->SendGameEvent("Hit", 7);
  EXPECT_EQ(log, (Log{"leaf:Hit:7", "mid:Hit:7", "top:Hit:7"}));

  log.clear();
  nodes[1]->stop = true;
  nodes[0]->SendGameEvent("Hit", 1);
  EXPECT_EQ(log, (Log{"leaf:Hit:1", "mid:Hit:1"}));

  log.clear();
  nodes[0]->stop = true;
  nodes[1]->stop = false;
  nodes[0]->SendGameEvent("Hit", 2);
  EXPECT_EQ(log, (Log{"leaf:Hit:2"}));
  log.clear();
  // The third argument leaves out the sender's own handler. Node 0 still has stop set from the
  // step before, yet the event climbs to the top, because a handler that is not run cannot stop
  // it.
  nodes[0]->SendGameEvent("Hit", 3, true);
  EXPECT_EQ(log, (Log{"mid:Hit:3", "top:Hit:3"}));
}

TEST_F(BubblingTest, NodeWithoutParentHandlesAloneAndAddingTwiceIsRefused) {
  nodes[2]->SendGameEvent("Solo");
  EXPECT_EQ(log, (Log{"top:Solo:-"}));
  EXPECT_FALSE(nodes[1]->AddChildBehaviour(nodes[0]));
  log.clear();
  nodes[0]->SendGameEvent("Once", 4);
  EXPECT_EQ(log, (Log{"leaf:Once:4", "mid:Once:4", "top:Once:4"}));
}

TEST_F(BubblingTest, UnlinkRequestRemovesTheNodeAndGoesNoFurther) {
  // The request uses the event route but is taken in by the direct parent: the empty log shows
  // that no handler saw it, and mid itself stays linked to top, as the last line of this test
  // checks.
  nodes[0]->RemoveFromParent();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(nodes[1]->ChildEventBehaviors()->empty());
  nodes[0]->SendGameEvent("After", 5);
  EXPECT_EQ(log, (Log{"leaf:After:5"}));
  // Removing what is not a child changes nothing.
  nodes[1]->RemoveChildBehaviour(nodes[0]);
  nodes[1]->RemoveChildBehaviour(nullptr);
  EXPECT_EQ(nodes[2]->ChildEventBehaviors()->size(), 1u);
}

TEST_F(BubblingTest, ViewUnlinkRequestIsAnOrdinaryEventForAPlainNode) {
  // A plain node passes "__VIEW_UNLINK__" upward like any other event.
  log.clear();
  nodes[0]->SendGameEvent(ABaseViewBehaviour::UNLINK_VIEW_REQUEST_EVENT, 9, true);
  EXPECT_EQ(log, (Log{"mid:__VIEW_UNLINK__:9", "top:__VIEW_UNLINK__:9"}));
}

TEST_F(BubblingTest, LastChildOfTypeSearchesFromTheEnd) {
  struct Special : EventBehaviour {};
  auto* s1 = GameObject::Create("s1")->AddComponent<Special>();
  auto* s2 = GameObject::Create("s2")->AddComponent<Special>();
  nodes[2]->AddChildBehaviour(s1);
  nodes[2]->AddChildBehaviour(s2);
  EXPECT_EQ(nodes[2]->GetLastChildBehaviourOfType<Special>(), s2);
  // top's children are mid, s1 and s2 in that order. The search for a Node passes over both
  // Special entries from the end and finds mid, while the leaf below has no children and gives
  // null.
  EXPECT_EQ(EventBehaviour::GetLastChildBehaviourOfType<Node>(nodes[2]), nodes[1]);
  EXPECT_EQ(nodes[0]->GetLastChildBehaviourOfType<Node>(), nullptr);
}

TEST_F(BubblingTest, DestroyedNodesLeaveNoDanglingSubscriptions) {
  // Destroying the middle node must cut both of its links: the leaf's event then ends at the leaf,
  // and top no longer lists a child. It also leaves the leaf free to get a new parent below.
  engine::DestroyImmediate(nodes[1]->GetGameObject());
  nodes[0]->SendGameEvent("Orphan", 1);
  EXPECT_EQ(log, (Log{"leaf:Orphan:1"}));
  EXPECT_TRUE(nodes[2]->ChildEventBehaviors()->empty());

  // A parent that never woke (inactive object) gets no destroy hook, yet must not be called
  // after it is gone.
  GameObject* sleeping = GameObject::Create("sleeping");
  sleeping->SetActive(false);
  auto* parent = sleeping->AddComponent<Node>();
  parent->log = &log;
  parent->AddChildBehaviour(nodes[0]);
  engine::DestroyImmediate(sleeping);
  log.clear();
  nodes[0]->SendGameEvent("Still", 2);
  EXPECT_EQ(log, (Log{"leaf:Still:2"}));
}

TEST_F(ViewTreeTest, EventsCrossFromChildViewToParentViewUntilStopped) {
  struct StopParent : Parent {
    std::vector<std::string> seen;
    void HandleGameEvent(const std::string& id, bool& stop, const GameEventParam&) override {
      seen.push_back(id);
      stop = true;
    }
  };
  GameObject* t = Make("t");
  auto* top = Add<Parent>(t);
  GameObject* p = Make("p", t);
  auto* mid = p->AddComponent<StopParent>();
  GameObject* c = Make("c", p);
  auto* leaf = Add<Leaf>(c);
  for (GameObject* go : {t, p, c}) go->SetActive(true);
  // mid does not link itself (BaseParentViewBehaviour); hang it under top by hand.
  top->LinkViewBehavior(mid);
  // Counts every event id, so zero proves that nothing got past mid. Without the stop, "Close"
  // would have climbed from c through p to t and been heard once.
  top->OnGameEvent.Add(engine::Delegate<void(const std::string&, const GameEventParam&)>(
      &heard, 1, [this](const std::string&, const GameEventParam&) { ++heard; }));
  leaf->SendGameEvent("Close");
  EXPECT_EQ(mid->seen, (std::vector<std::string>{"Close"}));
  EXPECT_EQ(heard, 0);
}

// ---- Destruction ----

TEST_F(ViewTreeTest, DestroyingAVisibleChildHidesAndDropsIt) {
  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  GameObject* c = Make("c", p);
  auto* leaf = Add<Leaf>(c);
  p->SetActive(true);
  c->SetActive(true);
  parent->OnShowView(nullptr);
  log.clear();
  // Starts as true so that the test also fails if the destroy notice is not sent at all. The
  // notice must come after the unlink, when the view reports that it is no longer linked.
  bool linkedAtDeath = true;
  leaf->OnDestroyed.Add(engine::Delegate<void(ABaseViewBehaviour*)>(
      &linkedAtDeath, 1, [&linkedAtDeath](ABaseViewBehaviour* v) { linkedAtDeath = v->IsLinked(); }));
  engine::Destroy(c);
  player.Step();
  EXPECT_EQ(log, (Log{"c:hideView", "c:hide", "c:unlinked"}));
  EXPECT_FALSE(linkedAtDeath);
  EXPECT_TRUE(parent->LinkedViewBehaviors().empty());
  EXPECT_TRUE(parent->ChildEventBehaviors()->empty());
}

TEST_F(ViewTreeTest, DestroyingAParentHidesAndUnlinksEveryChildInOrderAndTheyLive) {
  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  std::vector<Leaf*> leaves;
  for (const char* n : {"a", "b"}) {
    // Made without a parent object, so that destroying p does not take the leaves along. They are
    // tied to the parent by the manual links alone and have to outlive it.
    GameObject* go = Make(n);
    leaves.push_back(Add<Leaf>(go));
    leaves.back()->SetLinkType(ViewBehaviourLinkType::Manual);
    go->SetActive(true);
  }
  p->SetActive(true);
  parent->LinkViewBehavior(leaves[0]);
  parent->LinkViewBehavior(leaves[1]);
  log.clear();
  engine::DestroyImmediate(p);
  // The parent's disable pass hides them first; the destroy step then gives each, in link order,
  // hideView again and the unlink.
  EXPECT_EQ(log, (Log{"a:hideView", "a:hide", "b:hideView", "b:hide", "p:hide", "a:hideView", "a:unlinked",
                      "b:hideView", "b:unlinked"}));
  for (Leaf* l : leaves) {
    EXPECT_TRUE(l->IsAlive());
    EXPECT_FALSE(l->IsLinked());
    EXPECT_EQ(l->GetShowState(), ShowState::Hidden);
  }
  // Their later events go nowhere and their destruction calls nothing gone.
  leaves[0]->SendGameEvent("x");
  engine::DestroyImmediate(leaves[0]->GetGameObject());
}

TEST_F(ViewTreeTest, ParentThatNeverWokeLeavesItsChildrenSafe) {
  GameObject* p = Make("p");
  auto* parent = Add<Parent>(p);
  GameObject* c = Make("c");
  auto* leaf = Add<Leaf>(c);
  leaf->SetLinkType(ViewBehaviourLinkType::Manual);
  c->SetActive(true);
  // Linked by hand to a parent that stays inactive, so the parent has no wake or destroy hook in
  // which to release its children. The event and the destruction of c that follow would touch the
  // dead parent if the link still pointed at it.
  parent->LinkViewBehavior(leaf);
  engine::DestroyImmediate(p);
  leaf->SendGameEvent("x");
  engine::DestroyImmediate(c);
  SUCCEED();
}

}  // namespace
