/*
 * Puts ray casts and box overlaps to small scenes and checks which colliders answer, in what order
 * and with what data. Several tests query before a single step has run, so the queries themselves
 * have to take in colliders just created, moved or changed. Filters by layer mask and trigger
 * setting are checked case by case. The last two tests cover what the queries lean on: the bounds
 * of colliders and bodies, and the table of layer names and ignored layer pairs.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/physics/physics_test_support.h"

namespace physicstest {
namespace {

using engine::LayerMask;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Queries : public PhysicsTest {};

// Keeps order and duplicates, so ElementsAre on the result checks the order of the answers too.
// Each pointer is dereferenced, so none may be null.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (const Collider* c : colliders) out.push_back(c->GetGameObject()->Name());
  return out;
}

// The ray starts at the origin and passes through the four boxes in turn, so the name it returns
// shows exactly which ones the filter let through. With triggers ignored and the default mask, for
// instance, the boxes at 2 and 4 drop out and "nine" at 6 is first.
TEST_F(Queries, RaycastRespectsMaskLayerTwoAndTriggers) {
  // Along +x: a trigger at 2, a box on layer 2 at 4, a box on layer 9 at 6, a wall at 8.
  GameObject* trigger = Box({2.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "trigger", false);
  trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Box({4.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "ignored", false)->SetLayer(2);
  Box({6.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "nine", false)->SetLayer(9);
  Box({8.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "wall", false);

  struct Case {
    const char* label;
    int mask;
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    const char* first;  // "" for no hit
  };
  const int all = Physics::AllLayers;
  // Only bit 9 is cleared; layer 2 stays out as in the default mask, which leaves the wall at 8 as
  // the first hit.
  const int noNine = Physics::DefaultRaycastLayers & ~(1 << 9);
  const std::vector<Case> cases = {
      {"defaults hit the trigger", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, "trigger"},
      {"triggers ignored, layer 2 skipped", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, "nine"},
      {"global setting off", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, "nine"},
      {"explicit collide beats the setting", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, false,
       "trigger"},
      {"layer 2 when asked for", all, QueryTriggerInteraction::Ignore, true, "ignored"},
      {"mask leaves out layer 9", noNine, QueryTriggerInteraction::Ignore, true, "wall"},
      {"only layer 9", 1 << 9, QueryTriggerInteraction::Collide, true, "nine"},
      {"nothing on the mask", 1 << 20, QueryTriggerInteraction::Collide, true, ""},
  };
  for (const Case& c : cases) {
    // Set anew for each case, since the value would otherwise stay from the one before. Only
    // UseGlobal reads it; Ignore and Collide override it.
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    RaycastHit hit;
    // The direction is three units long, so the cast has to cope with one that is not normalised.
    const bool any = Physics::Raycast({0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, hit, 100.0f, c.mask, c.triggers);
    EXPECT_EQ(any, std::string(c.first) != "") << c.label;
    // The hit is read only after a success; a miss becomes an empty string, which matches the ""
    // of the table.
    EXPECT_EQ(any ? hit.collider()->GetGameObject()->Name() : std::string(), c.first) << c.label;
  }
}

TEST_F(Queries, RaycastHitCarriesPointNormalDistanceAndTheBodysTransform) {
  GameObject* root = GameObject::Create("root");
  root->GetTransform()->SetPosition({0.0f, 5.0f, 0.0f});
  GameObject* part = GameObject::Create("part", root->GetTransform());
  part->GetTransform()->SetLocalPosition({0.0f, 0.0f, 3.0f});
  // The part sits at (0, 5, 3) in the world, so this box of size 2 has its near face at z = 2. A
  // ray from z = -2 travels 4 units to it and meets a normal pointing back along -z.
  part->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
  // The body is on the root and the collider on the child: the hit names the child's collider, but
  // the root's body and the root's transform.
  auto* body = root->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.0f, 5.0f, -2.0f}, {0.0f, 0.0f, 1.0f}, hit));
  EXPECT_NEAR(hit.distance(), 4.0f, 1e-3f);
  EXPECT_NEAR(hit.point().z, 2.0f, 1e-3f);
  EXPECT_NEAR(hit.normal().z, -1.0f, 1e-4f);
  EXPECT_EQ(hit.collider(), part->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_EQ(hit.transform(), root->GetTransform());

  // Short of it, from inside it, and without a direction: nothing.
  EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, -2.0f}, {0.0f, 0.0f, 1.0f}, 3.9f));
  // The ray starts at the box's centre, and the face it leaves through does not count as a hit.
  EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, 3.0f}, {0.0f, 0.0f, 1.0f}, 10.0f));
  // A zero direction and, below, a negative distance are plain misses, not errors.
  EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, -2.0f}, glm::vec3(0.0f), 10.0f));
  EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, -2.0f}, {0.0f, 0.0f, 1.0f}, -1.0f));
}

TEST_F(Queries, QueriesSeeMovesAndChangesMadeSinceTheLastStep) {
  GameObject* wall = Box({0.0f, 0.0f, 5.0f}, glm::vec3(1.0f), "wall", false);
  Steps(1);
  EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f));
  // No step runs from here on, so each change has to reach the world through the query itself.
  wall->GetTransform()->SetPosition({10.0f, 0.0f, 5.0f});
  EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f));
  wall->GetTransform()->SetPosition({0.0f, 0.0f, 5.0f});
  // Nine units long and centred on z = 5, the box now spans 0.5 to 9.5, hence the hit at 0.5.
  wall->GetComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 9.0f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, 10.0f));
  EXPECT_NEAR(hit.distance(), 0.5f, 1e-3f);
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}, 10.0f));
  wall->GetComponent<BoxCollider>()->SetEnabled(true);
  // The collider is enabled again, so this miss comes from the layer alone: the default mask
  // leaves out layer 2.
  wall->SetLayer(2);
  EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}, 10.0f));
}

// A body asleep and a static box keep their bounds while nothing moves them; moved from code,
// each is found where it now is, by a query and by what falls on it.
TEST_F(Queries, ABodyAsleepOrAStaticBoxMovedFromCodeIsFoundWhereItNowIs) {
  Ground();
  GameObject* crate = Box({0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), "crate", true);
  GameObject* wall = Box({0.0f, 0.5f, 10.0f}, glm::vec3(1.0f), "wall", false);
  Seconds(3.0f);
  // The case is about a sleeping body, so the test stops here if the crate is still awake.
  ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
  crate->GetTransform()->SetPosition({5.0f, 0.5f, 0.0f});
  wall->GetTransform()->SetPosition({-5.0f, 0.5f, 0.0f});
  Steps(1);
  // Names the first thing under a point five units up. The ground reaches 20 units each way, so a
  // lost box would show up as "ground" rather than as a miss.
  auto below = [](float x) {
    RaycastHit hit;
    const bool any = Physics::Raycast({x, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 10.0f);
    return any ? hit.collider()->GetGameObject()->Name() : std::string();
  };
  EXPECT_EQ(below(5.0f), "crate");
  EXPECT_EQ(below(-5.0f), "wall");
  // The crate's old place: its former bounds must no longer answer.
  EXPECT_EQ(below(0.0f), "ground");
  // Balls dropped on both come to rest on their tops.
  GameObject* onCrate = Ball({5.0f, 3.0f, 0.0f});
  GameObject* onWall = Ball({-5.0f, 3.0f, 0.0f});
  Seconds(2.0f);
  // Both boxes are 1 high and centred at 0.5, so their tops are at y = 1 and a ball of radius 0.25
  // rests with its centre at 1.25.
  EXPECT_NEAR(onCrate->GetTransform()->position().y, 1.25f, 0.05f);
  EXPECT_NEAR(onWall->GetTransform()->position().y, 1.25f, 0.05f);
}

TEST_F(Queries, OrientedBoxOverlapRightAfterInstantiationWithACap) {
  // A row of five small markers along local x, plus a trigger and one marker on layer 9.
  engine::Resources::RegisterTemplate("row", [](GameObject& root) {
    for (int i = 0; i < 5; ++i) {
      GameObject* m = GameObject::Create("m" + std::to_string(i), root.GetTransform());
      m->GetTransform()->SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
      m->AddComponent<SphereCollider>()->SetRadius(0.1f);
    }
    GameObject* t = GameObject::Create("trigger", root.GetTransform());
    t->GetTransform()->SetLocalPosition({2.0f, 0.0f, 0.0f});
    // The trigger shares the place of m2, so a query that reaches one reaches the other.
    t->AddComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* n = GameObject::Create("nine", root.GetTransform());
    n->SetLayer(9);
    n->GetTransform()->SetLocalPosition({3.0f, 0.0f, 0.0f});
    n->AddComponent<SphereCollider>()->SetRadius(0.1f);
  });
  // Turned 90 degrees: the row runs along -z from (10, 0, 0).
  const glm::quat turn = engine::Euler(0.0f, 90.0f, 0.0f);
  // Runs the builder registered above under a root with this position and rotation; the queries
  // follow without a step.
  engine::Instantiate("row", {10.0f, 0.0f, 0.0f}, turn);

  // The box over the row, in the row's own frame: x from -0.5 to 4.5, thin across.
  const glm::vec3 center = glm::vec3(10.0f, 0.0f, 0.0f) + turn * glm::vec3(2.0f, 0.0f, 0.0f);
  // The centre works out at (10, 0, -2). Without the turn these half extents cover z from -2.3 to
  // -1.7, so the markers at z = -1 and z = -3 stay outside.
  const glm::vec3 half(2.5f, 0.3f, 0.3f);
  // The answers come in the order the objects were created, which puts the trigger and the layer 9
  // marker last.
  EXPECT_THAT(Names(Physics::OverlapBox(center, half, turn)), ElementsAre("m0", "m1", "m2", "m3", "m4", "trigger", "nine"));
  EXPECT_THAT(Names(Physics::OverlapBox(center, half, turn, Physics::AllLayers & ~(1 << 9), QueryTriggerInteraction::Ignore)),
              ElementsAre("m0", "m1", "m2", "m3", "m4"));
  // Not turned, the box lies across the row and meets only its middle.
  EXPECT_THAT(Names(Physics::OverlapBox(center, half)), ElementsAre("m2", "trigger"));

  std::array<Collider*, 3> buffer{};
  // Seven colliders overlap but the buffer holds three: the call fills it with the first three and
  // returns the number written, not the number found.
  const int n = Physics::OverlapBoxNonAlloc(center, half, buffer, turn);
  ASSERT_EQ(n, 3);
  EXPECT_THAT(Names({buffer.begin(), buffer.end()}), ElementsAre("m0", "m1", "m2"));
  // With no room at all the answer is 0, though the box overlaps the row.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc(center, half, std::span<Collider*>{}, turn), 0);
}

TEST_F(Queries, OverlapCountsOnlyRealOverlap) {
  // The unit box ends at x = 0.5. The query boxes below start at 0.55, which is a gap, and at
  // 0.45, which is an overlap.
  Box({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "box", false);
  // Faces 0.05 apart, then 0.05 into each other.
  EXPECT_THAT(Physics::OverlapBox({1.05f, 0.0f, 0.0f}, glm::vec3(0.5f)), IsEmpty());
  EXPECT_THAT(Names(Physics::OverlapBox({0.95f, 0.0f, 0.0f}, glm::vec3(0.5f))), ElementsAre("box"));
  // Wholly inside.
  EXPECT_THAT(Names(Physics::OverlapBox({0.0f, 0.0f, 0.0f}, glm::vec3(0.1f))), ElementsAre("box"));
}

TEST_F(Queries, ColliderAndBodyBounds) {
  struct Case {
    const char* label;
    // Called once the transform is set, so the new collider's bounds must reflect position,
    // rotation and scale at once, without a step.
    std::function<Collider*(GameObject*)> make;
    glm::quat rotation;
    glm::vec3 scale;
    glm::vec3 expectedExtents;
  };
  // The cosine and sine of 45 degrees, about 0.707. A unit box turned that far reaches 0.5 *
  // (0.707 + 0.707) = 0.707 along x and z, while y keeps 0.5.
  const float s45 = std::sqrt(0.5f);
  const std::vector<Case> cases = {
      {"box turned 45 degrees", [](GameObject* g) { return g->AddComponent<BoxCollider>(); },
       engine::Euler(0.0f, 45.0f, 0.0f), glm::vec3(1.0f), {2.0f * s45 * 0.5f, 0.5f, 2.0f * s45 * 0.5f}},
      {"box scaled", [](GameObject* g) {
         auto* b = g->AddComponent<BoxCollider>();
         // Scaled by (2, 1, -1) this becomes 2 by 2 by 3, so the extents are (1, 1, 1.5): a
         // negative scale counts by its size, not its sign.
         b->SetSize({1.0f, 2.0f, 3.0f});
         return b;
       },
       glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(2.0f, 1.0f, -1.0f), {1.0f, 1.0f, 1.5f}},
      {"sphere takes the largest scale", [](GameObject* g) { return g->AddComponent<SphereCollider>(); },
       glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f, 3.0f, 1.0f), glm::vec3(1.5f)},
      {"capsule along z", [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         // Direction 2 is the z axis.
         c->SetDirection(2);
         c->SetRadius(0.25f);
         // The height includes the round ends, so the extent along z is 3 / 2 = 1.5 with no radius
         // added.
         c->SetHeight(3.0f);
         return c;
       },
       glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f), {0.25f, 0.25f, 1.5f}},
      {"capsule shorter than its diameter", [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         // Less than twice the radius of 0.5, so the capsule becomes a sphere and its extents are
         // 0.5 on each axis.
         c->SetHeight(0.2f);
         return c;
       },
       glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f), glm::vec3(0.5f)},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create(c.label);
    go->GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
    go->GetTransform()->SetRotation(c.rotation);
    go->GetTransform()->SetLocalScale(c.scale);
    Collider* collider = c.make(go);
    const engine::Bounds b = collider->bounds();
    EXPECT_NEAR(glm::distance(b.center(), glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-4f) << c.label;
    EXPECT_NEAR(glm::distance(b.extents(), c.expectedExtents), 0.0f, 1e-4f) << c.label;
    // A disabled collider reports bounds of zero size.
    collider->SetEnabled(false);
    EXPECT_EQ(collider->bounds().size(), glm::vec3(0.0f)) << c.label;
  }

  // A body's bounds hold its colliders, and its colliders only.
  GameObject* root = Box({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "root", true);
  GameObject* arm = GameObject::Create("arm", root->GetTransform());
  // A sphere of radius 0.5 centred at x = 3, which takes the root's bounds out to 3.5.
  arm->GetTransform()->SetLocalPosition({3.0f, 0.0f, 0.0f});
  arm->AddComponent<SphereCollider>();
  GameObject* own = GameObject::Create("own", root->GetTransform());
  own->GetTransform()->SetLocalPosition({-9.0f, 0.0f, 0.0f});
  own->AddComponent<SphereCollider>();
  // With a body of its own this child no longer counts towards the root; otherwise the minimum
  // would be at -9.5 instead of -0.5.
  own->AddComponent<Rigidbody>();
  const engine::Bounds b = root->GetComponent<Rigidbody>()->bounds();
  EXPECT_NEAR(b.min().x, -0.5f, 1e-4f);
  EXPECT_NEAR(b.max().x, 3.5f, 1e-4f);
  // A point outside is clamped to the nearest face.
  EXPECT_EQ(b.ClosestPoint({10.0f, 0.0f, 0.0f}), glm::vec3(3.5f, 0.0f, 0.0f));
}

// Runs without the fixture, so it resets the static settings itself, before the first check and
// again after its changes.
TEST(Layers, NamesAndMasks) {
  Physics::ResetSettings();
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
  // Lookups are lenient: an unknown or empty name gives -1, and a number out of range gives an
  // empty name.
  EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(8), "Ground");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // Bits 8 and 0 make 257; the unknown name adds nothing, where shifting by its -1 would be
  // undefined.
  EXPECT_EQ(LayerMask::GetMask("Ground", "Default", "Nothing"), (1 << 8) | 1);
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{}), 0);
  LayerMask::SetLayerName(31, "Last");
  // Layer 31 is the sign bit of an int, so the shift is done unsigned and the mask comes out
  // negative.
  EXPECT_EQ(LayerMask::GetMask("Last"), static_cast<int>(1u << 31));
  // Layers run from 0 to 31. Unlike the lookups, setting a name or using a layer pair outside that
  // range throws.
  EXPECT_THROW(LayerMask::SetLayerName(32, "x"), std::out_of_range);
  EXPECT_THROW(Physics::IgnoreLayerCollision(-1, 0), std::out_of_range);
  EXPECT_THROW(Physics::GetIgnoreLayerCollision(0, 32), std::out_of_range);
  Physics::IgnoreLayerCollision(3, 4);
  // Set as (3, 4) and read as (4, 3): the pair has no order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
  Physics::ResetSettings();
  // The reset drops both the added name and the ignored pair.
  EXPECT_EQ(LayerMask::NameToLayer("Last"), -1);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(4, 3));
  const LayerMask mask = LayerMask::GetMask("Ground");
  EXPECT_EQ(static_cast<int>(mask), 1 << 8);
}

}  // namespace
}  // namespace physicstest
