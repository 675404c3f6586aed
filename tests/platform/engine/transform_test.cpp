/*
 * Checks the transform hierarchy: converting between local and world poses, reparenting, sibling
 * order, lookup by name, change flags and Euler angles. The first fixture compares against poses
 * worked out by hand. The parameterised KeptWorldPose suite applies one write to a small hierarchy
 * and compares the reads with matrices rebuilt from the local poses, while world versions show
 * which transforms the write reached. Both fixtures hold a Player for the whole test, and objects
 * are created while it lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"

namespace {

using engine::Euler;
using engine::GameObject;
using engine::Player;
using engine::Transform;

// Absolute tolerance in world units, suited to the small coordinates used here.
constexpr float kTol = 1e-4f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Two rotations are the same when q and -q agree.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, and its
  // sign flips between q and -q. A tolerance of 1e-4 on it lets through a difference of about 1.6
  // degrees.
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
  // Scales multiply per axis: 2 * (0.5, 1, 3) = (1, 2, 6).
  ExpectNear(child->lossyScale(), {1, 2, 6});
  ExpectNear(child->forward(), {0, 0, -1});
  ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});
  // Points take scale, rotation and translation: (0,1,0) doubles to (0,2,0), the turn about up
  // leaves it alone, and adding (1,2,3) gives (1,4,3).
  ExpectNear(parent->TransformPoint({0, 1, 0}), {1, 4, 3});
  // Directions turn but do not scale.
  ExpectNear(parent->TransformDirection({1, 0, 0}), {0, 0, -1});
  ExpectNear(parent->InverseTransformDirection({0, 0, -1}), {1, 0, 0});

  child->SetPosition({5, 2, 3});
  // The offset from the parent is (4,0,0). Undoing the quarter turn gives (0,0,4), and dividing by
  // the scale of 2 gives (0,0,2).
  ExpectNear(child->localPosition(), {0, 0, 2});
  ExpectNear(child->position(), {5, 2, 3});
  child->SetRotation(Euler(0, 0, 0));
  // The local rotation has to cancel the parent's 90 degrees for the world rotation to be
  // identity.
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
  // A world scale of 4 under a parent scaled by 2 needs a local scale of 2.
  ExpectNear(kept->localScale(), {2, 2, 2});

  Transform* moved = Make("moved");
  moved->SetLocalPosition({1, 0, 0});
  moved->SetParent(parent, false);
  ExpectNear(moved->localPosition(), {1, 0, 0});
  // With the local pose kept, the parent moves the child in the world: (1,0,0) doubles and turns
  // to (0,0,-2), then the parent's (10,0,0) is added.
  ExpectNear(moved->position(), {10, 0, -2});

  // And back out to the root, keeping the world pose again.
  kept->SetParent(nullptr);
  // A root has no parent space, so its local values are its world values.
  ExpectNear(kept->localPosition(), {1, 2, 3});
  ExpectNear(kept->localScale(), {4, 4, 4});
}

TEST_F(TransformMaths, ParentCannotBeItselfOrItsDescendant) {
  Transform* a = Make("a");
  Transform* b = Make("b", a);
  EXPECT_THROW(a->SetParent(a), std::invalid_argument);
  EXPECT_THROW(a->SetParent(b), std::invalid_argument);
  // The refused calls must leave the hierarchy as it was, not half detached.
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

  // The order starts as a, b, c. It becomes c, a, b here, then c, b, a once a goes last, c, a, b
  // after the index 99, and b, c, a after the index -5.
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
  // Only parent and other are roots, since o1 and a sit under other. The count also relies on the
  // scene holding nothing from earlier tests.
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
  // A name without a slash is matched against direct children, so a grandchild needs its full
  // path.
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
  // The flags are cleared first so that whatever setting up the objects raised cannot be mistaken
  // for the changes below.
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
  // Gaining a child is not a pose change of the new parent, so only the transform that was
  // attached is flagged.
  EXPECT_FALSE(child->hasChanged());
}

// The world pose worked out afresh from the local poses, to hold the kept one against.
glm::mat4 FreshWorld(const Transform* t) {
  glm::mat4 m(1.0f);
  // The walk goes from t up to its root, so each ancestor's matrix is multiplied on the left of
  // what has been gathered below it.
  for (const Transform* x = t; x != nullptr; x = x->parent()) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), x->localPosition()) * glm::mat4_cast(x->localRotation());
    // glm::scale multiplies on the right, so local is translation * rotation * scale and a point
    // is scaled first.
    m = glm::scale(local, x->localScale()) * m;
  }
  return m;
}

glm::quat FreshRotation(const Transform* t) {
  // The glm constructor takes w first, so this is the identity rotation.
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  for (const Transform* x = t; x != nullptr; x = x->parent()) q = x->localRotation() * q;
  return glm::normalize(q);
}

// Compares the reads of t with values rebuilt from the local poses up the parent chain. It asks t
// for its world pose, so calling it before a write also makes sure there is a kept pose that could
// go stale.
void ExpectKeptPoseIsCurrent(const Transform* t) {
  SCOPED_TRACE(t->Name());
  const glm::mat4 m = FreshWorld(t);
  // Column 3 of the matrix holds the translation.
  ExpectNear(t->position(), glm::vec3(m[3]));
  ExpectSameRotation(t->rotation(), FreshRotation(t));
  for (int c = 0; c < 4; ++c) ExpectNear(glm::vec3(t->localToWorldMatrix()[c]), glm::vec3(m[c]));
  ExpectNear(t->TransformPoint({1, 2, 3}), glm::vec3(m * glm::vec4(1, 2, 3, 1)));
  // The tolerance is wider because the point goes through the matrix and its inverse, and rounding
  // adds up on the way.
  ExpectNear(t->InverseTransformPoint(glm::vec3(m * glm::vec4(1, 2, 3, 1))), {1, 2, 3}, 1e-3f);
  ExpectNear(t->forward(), FreshRotation(t) * glm::vec3(0, 0, 1));
  // Taking the world rotation off the left leaves the scale on the diagonal. A rotated child under
  // an unevenly scaled parent also leaves skew off the diagonal, which lossyScale does not
  // express, so only the diagonal is compared.
  const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(FreshRotation(t))) * glm::mat3(m);
  ExpectNear(t->lossyScale(), {unrotated[0][0], unrotated[1][1], unrotated[2][2]});
}

// One write to try: name becomes part of the test name, target picks the transform written to, and
// write receives a second transform to use as a new parent where it needs one.
struct PoseWrite {
  const char* name;
  int target;  // 0 top, 1 middle, 2 bottom, 3 aside
  void (*write)(Transform* t, Transform* aside);
};

class KeptWorldPose : public testing::TestWithParam<PoseWrite> {
 protected:
  Player player;
};

// Every write to a transform or above it shows in every read below it, and only there.
TEST_P(KeptWorldPose, AWriteReachesEveryReadBelowItAndNoneBeside) {
  const PoseWrite& w = GetParam();
  Transform* top = GameObject::Create("top")->GetTransform();
  Transform* middle = GameObject::Create("middle", top)->GetTransform();
  Transform* bottom = GameObject::Create("bottom", middle)->GetTransform();
  Transform* aside = GameObject::Create("aside")->GetTransform();
  top->SetLocalPosition({1, 2, 3});
  top->SetLocalRotation(Euler(10, 20, 30));
  top->SetLocalScale({2, 2, 2});
  middle->SetLocalPosition({0, 1, 0});
  middle->SetLocalRotation(Euler(0, 45, 0));
  // The uneven scale above a rotated bottom brings skew into the world matrix, a case that uniform
  // scales would miss.
  middle->SetLocalScale({1, 3, 1});
  bottom->SetLocalPosition({0.5f, 0, -1});
  bottom->SetLocalRotation(Euler(30, 0, 0));
  aside->SetLocalPosition({-4, 0, 2});
  aside->SetLocalScale({0.5f, 0.5f, 0.5f});
  Transform* all[] = {top, middle, bottom, aside};
  // Read everything first, so that a stale kept pose would show.
  std::uint64_t before[4];
  for (int i = 0; i < 4; ++i) {
    ExpectKeptPoseIsCurrent(all[i]);
    before[i] = all[i]->worldVersion();
  }

  Transform* target = all[w.target];
  // The second argument is aside, except when aside is itself the target. Then it is top, so that
  // aside is never asked to become its own parent.
  w.write(target, target == aside ? top : aside);

  for (int i = 0; i < 4; ++i) {
    ExpectKeptPoseIsCurrent(all[i]);
    // The hierarchy is read after the write. When middle has moved under aside, bottom is still
    // below it and needs a new version, top is now unrelated and must keep its version, and aside
    // is an ancestor whose version is left unchecked. A target that ends up as a root must get a
    // new version even if its world pose was kept.
    const bool below = all[i]->IsChildOf(target) || (target->parent() == nullptr && all[i] == target);
    if (below) {
      EXPECT_NE(all[i]->worldVersion(), before[i]) << all[i]->Name();
    } else if (all[i] != target && !target->IsChildOf(all[i])) {
      EXPECT_EQ(all[i]->worldVersion(), before[i]) << all[i]->Name();
    }
  }
  // Reads alone change nothing.
  const std::uint64_t again = bottom->worldVersion();
  ExpectKeptPoseIsCurrent(bottom);
  EXPECT_EQ(bottom->worldVersion(), again);
}

// The second lambda turns each name into a test name suffix, so names must be unique and made of
// characters that googletest accepts.
INSTANTIATE_TEST_SUITE_P(
    Writes, KeptWorldPose,
    testing::Values(
        PoseWrite{"TopLocalPosition", 0, [](Transform* t, Transform*) { t->SetLocalPosition({5, 0, 0}); }},
        PoseWrite{"TopLocalRotation", 0, [](Transform* t, Transform*) { t->SetLocalRotation(Euler(0, 90, 0)); }},
        PoseWrite{"TopLocalScale", 0, [](Transform* t, Transform*) { t->SetLocalScale({1, 4, 2}); }},
        PoseWrite{"MiddlePosition", 1, [](Transform* t, Transform*) { t->SetPosition({0, 7, 0}); }},
        PoseWrite{"MiddleRotation", 1, [](Transform* t, Transform*) { t->SetRotation(Euler(0, 0, 60)); }},
        PoseWrite{"MiddleEulerAngles", 1, [](Transform* t, Transform*) { t->SetEulerAngles({15, 0, 0}); }},
        PoseWrite{"MiddleLocalEulerAngles", 1, [](Transform* t, Transform*) { t->SetLocalEulerAngles({0, 0, 15}); }},
        PoseWrite{"MiddlePositionAndRotation", 1,
                  [](Transform* t, Transform*) { t->SetPositionAndRotation({1, 1, 1}, Euler(5, 5, 5)); }},
        PoseWrite{"MiddleLocalScale", 1, [](Transform* t, Transform*) { t->SetLocalScale({2, 2, 2}); }},
        PoseWrite{"BottomLocalPosition", 2, [](Transform* t, Transform*) { t->SetLocalPosition({0, 0, 9}); }},
        PoseWrite{"MiddleToAsideKeepingPose", 1, [](Transform* t, Transform* aside) { t->SetParent(aside, true); }},
        PoseWrite{"MiddleToAsideKeepingLocal", 1, [](Transform* t, Transform* aside) { t->SetParent(aside, false); }},
        PoseWrite{"MiddleToRootKeepingLocal", 1, [](Transform* t, Transform*) { t->SetParent(nullptr, false); }},
        PoseWrite{"BottomToRootKeepingPose", 2, [](Transform* t, Transform*) { t->SetParent(nullptr, true); }},
        PoseWrite{"AsideUnderTopKeepingLocal", 3, [](Transform* t, Transform* top) { t->SetParent(top, false); }},
        PoseWrite{"AsideLocalRotation", 3, [](Transform* t, Transform*) { t->SetLocalRotation(Euler(0, 0, 90)); }}),
    [](const testing::TestParamInfo<PoseWrite>& info) { return std::string(info.param.name); });

// Angles in degrees, and where they should turn the +Z axis.
struct EulerCase {
  glm::vec3 degrees;
  glm::vec3 forward;
};

class EulerAngles : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerAngles, TurnForwardAsTheEngineDoesAndReadBack) {
  const EulerCase& c = GetParam();
  const glm::quat q = Euler(c.degrees);
  ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
  // Rotations are compared, not angles, because different angles can describe the same rotation.
  // With a pitch of 90, for example, yaw and roll turn about the same axis and cannot be told
  // apart.
  ExpectSameRotation(Euler(engine::EulerAngles(q)), q);
  const glm::vec3 back = engine::EulerAngles(q);
  // Angles read back lie in the range from 0 up to but not including 360, even for negative input
  // such as -90.
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(back[i], 0.0f);
    EXPECT_LT(back[i], 360.0f);
  }
}

// Positive pitch tips forward down, and roll leaves it alone. For (30, 45, 60) forward is (sin 45
// * cos 30, -sin 30, cos 45 * cos 30) = (0.612, -0.5, 0.612).
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerAngles,
    testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}}, EulerCase{{0, 90, 0}, {1, 0, 0}}, EulerCase{{90, 0, 0}, {0, -1, 0}},
                    EulerCase{{0, 0, 90}, {0, 0, 1}}, EulerCase{{-90, 0, 0}, {0, 1, 0}},
                    EulerCase{{30, 45, 60}, {0.612372f, -0.5f, 0.612372f}}, EulerCase{{0, -90, 0}, {-1, 0, 0}},
                    EulerCase{{90, 45, 0}, {0, -1, 0}}));

TEST(EulerReadBack, KnownAnglesComeBackNormalised) {
  ExpectNear(engine::EulerAngles(Euler(10, 20, 30)), {10, 20, 30});
  // Each negative angle comes back with 360 added, so -10 reads as 350.
  ExpectNear(engine::EulerAngles(Euler(-10, -20, -30)), {350, 340, 330});
  // Z is applied first: a roll then a yaw is not a yaw then a roll.
  const glm::quat rollThenYaw = Euler(0, 90, 0) * Euler(0, 0, 90);
  ExpectSameRotation(Euler(0, 90, 90), rollThenYaw);
}

}  // namespace
