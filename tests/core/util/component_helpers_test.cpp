/*
 * Checks the helpers that look for components up the hierarchy, down it and on the same object.
 * The fixture builds two small trees, one with markers at each level and one without, and the
 * tests compare the pointers found with those it stored. Some tests destroy a component or switch
 * an object off to see how the search changes. Null starting points are tried throughout and must
 * give null, false or an empty list.
 */
#include "core/util/component_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/transform.h"

namespace {

using engine::GameObject;
using zindle::BehaviourExtensions;
using zindle::GameObjectExtensions;

// Not an engine component itself, so finding one by this type shows that the searches accept plain
// interfaces.
struct IMarker {
  virtual ~IMarker() = default;
};
struct Marker : engine::Behaviour, IMarker {};
struct Other : engine::Behaviour {};
// Counts constructions, which tells an added component from one that was found. The counter is
// static, so a test must zero it before relying on it.
struct Counted : engine::Behaviour {
  static inline int made = 0;
  Counted() { ++made; }
};

// root (Marker) > mid (Marker, switched off) > leaf (Marker) ; bare > bareChild
class ComponentHelpersTest : public ::testing::Test {
 protected:
  // Parents are created before their children because Create takes the parent's transform. The
  // component pointers are kept so that tests can ask for the exact instance, not merely for some
  // Marker.
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    root = GameObject::Create("root");
    mid = GameObject::Create("mid", root->GetTransform());
    leaf = GameObject::Create("leaf", mid->GetTransform());
    bare = GameObject::Create("bare");
    bareChild = GameObject::Create("bareChild", bare->GetTransform());
    rootMarker = root->AddComponent<Marker>();
    midMarker = mid->AddComponent<Marker>();
    leafMarker = leaf->AddComponent<Marker>();
    leafOther = leaf->AddComponent<Other>();
    bareOther = bareChild->AddComponent<Other>();
  }

  engine::Player player;
  GameObject* root = nullptr;
  GameObject* mid = nullptr;
  GameObject* leaf = nullptr;
  GameObject* bare = nullptr;
  GameObject* bareChild = nullptr;
  Marker* rootMarker = nullptr;
  Marker* midMarker = nullptr;
  Marker* leafMarker = nullptr;
  Other* leafOther = nullptr;
  Other* bareOther = nullptr;
};

// ---- Up the hierarchy ----

TEST_F(ComponentHelpersTest, InParentsFindsTheObjectItselfFirstThenTheNearestAncestor) {
  // The search can start from a transform or from any component of the object, and the object
  // itself is looked at before its ancestors.
  EXPECT_EQ(GameObjectExtensions::GetComponentInParents<Marker>(leaf->GetTransform()), leafMarker);
  EXPECT_EQ(GameObjectExtensions::GetComponentInParents<Marker>(leafOther), leafMarker);
  // The cast gives the address of the IMarker part of the object, which need not equal the Marker
  // address.
  EXPECT_EQ(GameObjectExtensions::GetComponentInParents<IMarker>(leafOther),
            static_cast<IMarker*>(leafMarker));
  // The immediate form removes the marker before the next line searches again. From then on
  // leafMarker must not be used.
  engine::DestroyImmediate(leafMarker);
  EXPECT_EQ(GameObjectExtensions::GetComponentInParents<Marker>(leafOther), midMarker);
  EXPECT_EQ(GameObjectExtensions::GetComponentInParents<Marker>(root->GetTransform()), rootMarker);
}

// With leaf's own marker gone, the nearest one sits on the switched-off mid. It must be returned,
// not passed over in favour of root's.
TEST_F(ComponentHelpersTest, InParentsLooksAtInactiveAncestorsToo) {
  engine::DestroyImmediate(leafMarker);
  mid->SetActive(false);
  EXPECT_EQ(GameObjectExtensions::GetComponentInParents<Marker>(leafOther), midMarker);
}

TEST_F(ComponentHelpersTest, InParentsFindsNothingPastTheRoot) {
  EXPECT_EQ(GameObjectExtensions::GetComponentInParents<Marker>(bareOther), nullptr);
  EXPECT_EQ(GameObjectExtensions::GetComponentInParents<Marker>(bare->GetTransform()), nullptr);
  // A bare nullptr would not say which overload is meant, so the casts pick the transform and the
  // component version in turn.
  EXPECT_EQ(GameObjectExtensions::GetComponentInParents<Marker>(static_cast<engine::Transform*>(nullptr)),
            nullptr);
  EXPECT_EQ(GameObjectExtensions::GetComponentInParents<Marker>(static_cast<engine::Component*>(nullptr)),
            nullptr);
}

// leafMarker is itself a Marker but is skipped, so the answer is mid's. Once that is destroyed,
// the climb goes on to root.
TEST_F(ComponentHelpersTest, ExclusiveSearchStartsAtTheParent) {
  EXPECT_EQ(GameObjectExtensions::GetComponentInParentsExclusive<Marker>(leafMarker), midMarker);
  engine::DestroyImmediate(midMarker);
  EXPECT_EQ(GameObjectExtensions::GetComponentInParentsExclusive<Marker>(leafOther), rootMarker);
  EXPECT_EQ(GameObjectExtensions::GetComponentInParentsExclusive<Marker>(bareOther), nullptr);
  EXPECT_EQ(GameObjectExtensions::GetComponentInParentsExclusive<Marker>(nullptr), nullptr);
}

// The root has no parent, so the search ends before it looks at anything; falling back to the root
// itself would be wrong.
TEST_F(ComponentHelpersTest, ExclusiveSearchAtTheRootFindsNothingEvenWhenTheRootHasOne) {
  EXPECT_EQ(GameObjectExtensions::GetComponentInParentsExclusive<Marker>(rootMarker), nullptr);
  EXPECT_EQ(GameObjectExtensions::GetComponentInParentsExclusive<IMarker>(root->GetTransform()), nullptr);
}

// ---- Down the hierarchy ----

TEST_F(ComponentHelpersTest, InChildrenCollectsTheObjectAndItsActiveDescendants) {
  std::vector<Marker*> found;
  EXPECT_TRUE(GameObjectExtensions::TryGetComponentsInChildren(root, found));
  EXPECT_EQ(found, (std::vector<Marker*>{rootMarker, midMarker, leafMarker}));
  // Switching off mid takes leaf out as well, although leaf's own flag is untouched, so one marker
  // is left of three. The upward search differs here, as it does look at inactive ancestors.
  mid->SetActive(false);
  EXPECT_TRUE(GameObjectExtensions::TryGetComponentsInChildren(root, found));
  EXPECT_EQ(found, (std::vector<Marker*>{rootMarker}));
}

TEST_F(ComponentHelpersTest, InChildrenReplacesTheOutputAndSaysWhenThereIsNone) {
  // The list starts with a stale entry to show that a failed search clears it. It is filled again
  // before the null case for the same reason.
  std::vector<Marker*> found{rootMarker};
  EXPECT_FALSE(GameObjectExtensions::TryGetComponentsInChildren(bare, found));
  EXPECT_TRUE(found.empty());
  found = {rootMarker};
  EXPECT_FALSE(GameObjectExtensions::TryGetComponentsInChildren<Marker>(nullptr, found));
  EXPECT_TRUE(found.empty());
  std::vector<Other*> others;
  // bare has no Other itself; the one on its child is enough for success.
  EXPECT_TRUE(GameObjectExtensions::TryGetComponentsInChildren(bare, others));
  EXPECT_EQ(others, (std::vector<Other*>{bareOther}));
}

// ---- Siblings ----

TEST_F(ComponentHelpersTest, GetOrAddComponentAddsOnlyWhenMissing) {
  // Starting from zero makes the later count of one mean that both calls together built a single
  // component.
  Counted::made = 0;
  auto* added = BehaviourExtensions::GetOrAddComponent<Counted>(leafOther);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetGameObject(), leaf);
  // The second call starts from another component of the same object and must get the one just
  // added.
  EXPECT_EQ(BehaviourExtensions::GetOrAddComponent<Counted>(leafMarker), added);
  EXPECT_EQ(Counted::made, 1);
  EXPECT_EQ(BehaviourExtensions::GetOrAddComponent<Marker>(leafOther), leafMarker);
  // Asking for a Marker where one exists must not attach a second.
  EXPECT_EQ(leaf->GetComponents<Marker>().size(), 1u);
  EXPECT_EQ(BehaviourExtensions::GetOrAddComponent<Counted>(nullptr), nullptr);
}

TEST_F(ComponentHelpersTest, HasComponentLooksAtTheSameObjectOnly) {
  EXPECT_TRUE(BehaviourExtensions::HasComponent<Other>(leafMarker));
  EXPECT_TRUE(BehaviourExtensions::HasComponent<IMarker>(leafOther));
  EXPECT_FALSE(BehaviourExtensions::HasComponent<Other>(midMarker));
  // The Other on bareChild does not count for bare: children are not searched.
  EXPECT_FALSE(BehaviourExtensions::HasComponent<Other>(bare->GetTransform()));
  EXPECT_FALSE(BehaviourExtensions::HasComponent<Other>(nullptr));
}

TEST_F(ComponentHelpersTest, TryGetComponentsCollectsSiblingsNotChildren) {
  // leaf now has two markers, so the result shows that all siblings are collected, with the one
  // added first at the front.
  leaf->AddComponent<Marker>();
  std::vector<Marker*> found;
  EXPECT_TRUE(BehaviourExtensions::TryGetComponents(leafOther, found));
  EXPECT_EQ(found.size(), 2u);
  EXPECT_EQ(found.front(), leafMarker);
  // The output holds an old entry beforehand, so its being empty afterwards shows that the call
  // cleared it.
  std::vector<Other*> others{leafOther};
  EXPECT_FALSE(BehaviourExtensions::TryGetComponents(bare->GetTransform(), others));
  EXPECT_TRUE(others.empty());
  EXPECT_FALSE(BehaviourExtensions::TryGetComponents<Other>(nullptr, others));
}

}  // namespace
