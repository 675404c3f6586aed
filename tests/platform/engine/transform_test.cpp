#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"

namespace {

using engine::Euler;
using engine::GameObject;
using engine::Player;
using engine::Transform;

constexpr float kTol = 1e-4f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Two rotations are the same when q and -q agree.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, kTol);
}

class TransformMaths : public testing::Test {
 protected:
  Transform* Make(const char* name, Transform* parent = nullptr) { return GameObject::Create(name, parent)->GetTransform(); }
  Player player;
};

TEST_F(TransformMaths, ChildWorldPoseUnderRotatedScaledParent) {
  Transform* parent = Make("parent");
  parent->SetLocalPosition({1, 2, 3});
  parent->SetLocalRotation(Euler(0, 90, 0));
  parent->SetLocalScale({2, 2, 2});
  Transform* child = Make("child", parent);
  child->SetLocalPosition({1, 0, 0});
  child->SetLocalRotation(Euler(0, 90, 0));
  child->SetLocalScale({0.5f, 1, 3});

  // (1,0,0) scaled by 2 then turned a quarter about up lands on -Z.
  ExpectNear(child->position(), {1, 2, 1});
  ExpectSameRotation(child->rotation(), Euler(0, 180, 0));
  ExpectNear(child->lossyScale(), {1, 2, 6});
  ExpectNear(child->forward(), {0, 0, -1});
  ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});
  ExpectNear(parent->TransformPoint({0, 1, 0}), {1, 4, 3});
  // Directions turn but do not scale.
  ExpectNear(parent->TransformDirection({1, 0, 0}), {0, 0, -1});
  ExpectNear(parent->InverseTransformDirection({0, 0, -1}), {1, 0, 0});

  child->SetPosition({5, 2, 3});
  ExpectNear(child->localPosition(), {0, 0, 2});
  ExpectNear(child->position(), {5, 2, 3});
  child->SetRotation(Euler(0, 0, 0));
  ExpectSameRotation(child->localRotation(), Euler(0, -90, 0));
}

TEST_F(TransformMaths, SetParentKeepsOrResetsTheWorldPose) {
  Transform* parent = Make("parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(Euler(0, 90, 0));
  parent->SetLocalScale({2, 2, 2});

  Transform* kept = Make("kept");
  kept->SetLocalPosition({1, 2, 3});
  kept->SetLocalRotation(Euler(30, 0, 0));
  kept->SetLocalScale({4, 4, 4});
  kept->SetParent(parent, true);
  ExpectNear(kept->position(), {1, 2, 3});
  ExpectSameRotation(kept->rotation(), Euler(30, 0, 0));
  ExpectNear(kept->lossyScale(), {4, 4, 4});
  ExpectNear(kept->localScale(), {2, 2, 2});

  Transform* moved = Make("moved");
  moved->SetLocalPosition({1, 0, 0});
  moved->SetParent(parent, false);
  ExpectNear(moved->localPosition(), {1, 0, 0});
  ExpectNear(moved->position(), {10, 0, -2});

  // And back out to the root, keeping the world pose again.
  kept->SetParent(nullptr);
  ExpectNear(kept->localPosition(), {1, 2, 3});
  ExpectNear(kept->localScale(), {4, 4, 4});
}

TEST_F(TransformMaths, ParentCannotBeItselfOrItsDescendant) {
  Transform* a = Make("a");
  Transform* b = Make("b", a);
  EXPECT_THROW(a->SetParent(a), std::invalid_argument);
  EXPECT_THROW(a->SetParent(b), std::invalid_argument);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

TEST_F(TransformMaths, SiblingOrderOfChildrenAndRoots) {
  Transform* parent = Make("parent");
  Transform* a = Make("a", parent);
  Transform* b = Make("b", parent);
  Transform* c = Make("c", parent);
  EXPECT_EQ(parent->ChildCount(), 3);
  EXPECT_EQ(b->GetSiblingIndex(), 1);

  c->SetAsFirstSibling();
  EXPECT_EQ(parent->GetChild(0), c);
  EXPECT_EQ(parent->GetChild(1), a);
  a->SetAsLastSibling();
  EXPECT_EQ(parent->GetChild(2), a);
  b->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(b->GetSiblingIndex(), 2);
  b->SetSiblingIndex(-5);
  EXPECT_EQ(b->GetSiblingIndex(), 0);
  EXPECT_THROW(parent->GetChild(3), std::out_of_range);

  // A reparented child goes last under its new parent.
  Transform* other = Make("other");
  Make("o1", other);
  a->SetParent(other);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  EXPECT_EQ(parent->ChildCount(), 2);

  // Roots order within their scene.
  std::vector<GameObject*> roots = engine::SceneManager::GetActiveScene()->GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0], parent->GetGameObject());
  other->SetAsFirstSibling();
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->GetRootGameObjects()[0], other->GetGameObject());
}

TEST_F(TransformMaths, FindWalksNamesDownTheHierarchy) {
  Transform* root = Make("root");
  Transform* arm = Make("arm", root);
  Transform* hand = Make("hand", arm);
  EXPECT_EQ(root->Find("arm"), arm);
  EXPECT_EQ(root->Find("arm/hand"), hand);
  EXPECT_EQ(root->Find("hand"), nullptr);
  EXPECT_EQ(root->Find("arm/foot"), nullptr);
  EXPECT_EQ(hand->root(), root);
  EXPECT_TRUE(hand->IsChildOf(root));
  EXPECT_FALSE(root->IsChildOf(hand));
}

TEST_F(TransformMaths, HasChangedIsRaisedByPoseChangesOfItselfOrAnAncestor) {
  Transform* parent = Make("parent");
  Transform* child = Make("child", parent);
  Transform* other = Make("other");
  for (Transform* t : {parent, child, other}) t->SetHasChanged(false);

  (void)child->position();
  EXPECT_FALSE(child->hasChanged());
  parent->SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(parent->hasChanged());
  EXPECT_TRUE(child->hasChanged());
  EXPECT_FALSE(other->hasChanged());

  child->SetHasChanged(false);
  other->SetParent(child);
  EXPECT_TRUE(other->hasChanged());
  EXPECT_FALSE(child->hasChanged());
}

struct EulerCase {
  glm::vec3 degrees;
  glm::vec3 forward;
};

class EulerAngles : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerAngles, TurnForwardAsTheEngineDoesAndReadBack) {
  const EulerCase& c = GetParam();
  const glm::quat q = Euler(c.degrees);
  ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
  ExpectSameRotation(Euler(engine::EulerAngles(q)), q);
  const glm::vec3 back = engine::EulerAngles(q);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(back[i], 0.0f);
    EXPECT_LT(back[i], 360.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EulerAngles,
    testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}}, EulerCase{{0, 90, 0}, {1, 0, 0}}, EulerCase{{90, 0, 0}, {0, -1, 0}},
                    EulerCase{{0, 0, 90}, {0, 0, 1}}, EulerCase{{-90, 0, 0}, {0, 1, 0}},
                    EulerCase{{30, 45, 60}, {0.612372f, -0.5f, 0.612372f}}, EulerCase{{0, -90, 0}, {-1, 0, 0}},
                    EulerCase{{90, 45, 0}, {0, -1, 0}}));

TEST(EulerReadBack, KnownAnglesComeBackNormalised) {
  ExpectNear(engine::EulerAngles(Euler(10, 20, 30)), {10, 20, 30});
  ExpectNear(engine::EulerAngles(Euler(-10, -20, -30)), {350, 340, 330});
  // Z is applied first: a roll then a yaw is not a yaw then a roll.
  const glm::quat rollThenYaw = Euler(0, 90, 0) * Euler(0, 0, 90);
  ExpectSameRotation(Euler(0, 90, 90), rollThenYaw);
}

}  // namespace
