#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/physics/physics_test_support.h"

namespace physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using ::testing::IsEmpty;

class Contacts : public PhysicsTest {
 protected:
  std::vector<Seen> seen;

  std::vector<std::string> Of(const std::string& what) const {
    std::vector<std::string> out;
    for (const auto& s : seen) {
      if (s.what == what) out.push_back(s.Line());
    }
    return out;
  }
};

TEST_F(Contacts, CompoundBodyReportsOnBothSidesWithTheCollidersOwnObject) {
  GameObject* ground = Ground();
  Listen(ground, &seen);
  // A body with two child colliders; only the lower one (the second made) touches the floor.
  GameObject* root = GameObject::Create("root");
  root->GetTransform()->SetPosition({0.0f, 2.0f, 0.0f});
  GameObject* high = GameObject::Create("high", root->GetTransform());
  high->GetTransform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
  high->AddComponent<SphereCollider>()->SetRadius(0.25f);
  GameObject* low = GameObject::Create("low", root->GetTransform());
  low->GetTransform()->SetLocalPosition({0.0f, -1.0f, 0.0f});
  low->AddComponent<BoxCollider>()->SetSize({2.0f, 0.5f, 2.0f});
  auto* body = root->AddComponent<Rigidbody>();
  Listen(root, &seen);
  Listen(low, &seen);
  Listen(high, &seen);

  Seconds(2.0f);
  // The floor hears of the low collider; the low collider's object and the body's object hear of
  // the floor; the high one hears nothing.
  EXPECT_THAT(Of("enter"), ElementsAre("ground enter low", "low enter ground", "root enter ground"));
  const auto forGround = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.self == "ground"; });
  ASSERT_NE(forGround, seen.end());
  EXPECT_EQ(forGround->otherCollider, low->GetComponent<BoxCollider>());
  EXPECT_EQ(forGround->otherBody, body);
  const auto forLow = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.self == "low"; });
  EXPECT_EQ(forLow->otherBody, nullptr);
  EXPECT_THAT(Of("exit"), IsEmpty());

  seen.clear();
  root->GetTransform()->SetPosition({0.0f, 5.0f, 0.0f});
  Steps(2);
  EXPECT_THAT(Of("exit"), ElementsAre("ground exit low", "low exit ground", "root exit ground"));
  EXPECT_THAT(Of("enter"), IsEmpty());
}

// A turning body reads its world scale back a little off each step; only a real change of scale
// may build its shape anew, which would also drop and remake its contacts.
TEST_F(Contacts, ATurningBodyUnderAScaledParentKeepsItsContactsAndItsShape) {
  Listen(Ground(), &seen);
  GameObject* holder = GameObject::Create("holder");
  holder->GetTransform()->SetLocalRotation(engine::Euler(0.0f, 30.0f, 0.0f));
  holder->GetTransform()->SetLocalScale(glm::vec3(1.7f));
  GameObject* block = GameObject::Create("block", holder->GetTransform());
  block->GetTransform()->SetPosition({0.0f, 0.6f, 0.0f});
  block->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
  auto* body = block->AddComponent<Rigidbody>();
  Seconds(1.0f);
  ASSERT_THAT(Of("enter"), ElementsAre("ground enter block"));
  const long long built = Physics::RebuildCount();
  const glm::quat before = block->GetTransform()->rotation();

  for (int i = 0; i < 100; ++i) {
    body->SetAngularVelocity({0.0f, 3.0f, 0.0f});
    Steps(1);
  }
  EXPECT_LT(std::abs(glm::dot(block->GetTransform()->rotation(), before)), 0.9f) << "it turned";
  EXPECT_EQ(Physics::RebuildCount(), built);
  EXPECT_THAT(Of("enter"), ElementsAre("ground enter block"));
  EXPECT_THAT(Of("exit"), IsEmpty());
  // Resting on its face: 0.5 at 1.7 is 0.85 high.
  EXPECT_NEAR(block->GetTransform()->position().y, 0.425f, 0.02f);

  // A real change of scale still reaches the shape.
  holder->GetTransform()->SetLocalScale(glm::vec3(3.0f));
  Seconds(1.0f);
  EXPECT_GT(Physics::RebuildCount(), built);
  EXPECT_NEAR(block->GetTransform()->position().y, 0.75f, 0.05f);
}

TEST_F(Contacts, RelativeVelocityAndContactPointOfALanding) {
  // Either may be made first (which decides the order Bullet keeps the pair in).
  for (const bool groundFirst : {true, false}) {
    seen.clear();
    GameObject* ground = nullptr;
    GameObject* ball = nullptr;
    if (groundFirst) ground = Ground();
    ball = Ball({1.0f, 3.0f, 2.0f}, 0.25f);
    if (!groundFirst) ground = Ground();
    Listen(ground, &seen);
    Listen(ball, &seen);
    Seconds(1.5f);
    ASSERT_EQ(seen.size(), 2u) << groundFirst;
    // The side made first hears first.
    EXPECT_EQ(seen[0].self, groundFirst ? "ground" : "ball");
    const Seen& onGround = seen[groundFirst ? 0 : 1];
    const Seen& onBall = seen[groundFirst ? 1 : 0];
    ASSERT_EQ(onGround.Line(), "ground enter ball");
    ASSERT_EQ(onBall.Line(), "ball enter ground");
    // Dropped from 2.75 above the floor: about sqrt(2 g h) = 7.3 downwards on arrival.
    EXPECT_NEAR(onBall.relativeVelocity.y, 7.3f, 0.4f);
    EXPECT_NEAR(onGround.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-5f);
    EXPECT_NEAR(onBall.relativeVelocity.x, 0.0f, 1e-4f);
    ASSERT_FALSE(onBall.contacts.empty());
    const engine::ContactPoint& c = onBall.contacts.front();
    EXPECT_NEAR(c.point().x, 1.0f, 0.01f);
    EXPECT_NEAR(c.point().z, 2.0f, 0.01f);
    EXPECT_NEAR(c.point().y, 0.0f, 0.2f);
    EXPECT_NEAR(c.normal().y, 1.0f, 1e-3f) << "from the floor towards the ball, " << groundFirst;
    EXPECT_LE(c.separation(), Physics::defaultContactOffset());
    EXPECT_EQ(c.thisCollider(), ball->GetComponent<Collider>());
    EXPECT_EQ(c.otherCollider(), ground->GetComponent<Collider>());
    ASSERT_FALSE(onGround.contacts.empty());
    EXPECT_NEAR(onGround.contacts.front().normal().y, -1.0f, 1e-3f) << groundFirst;
    engine::DestroyImmediate(ground);
    engine::DestroyImmediate(ball);
  }
}

TEST_F(Contacts, TeleportedKinematicBallEntersAndLeavesAStaticTrigger) {
  GameObject* goal = Box({5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, "goal", false);
  goal->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Listen(goal, &seen);
  GameObject* ball = Ball({0.0f, 1.0f, 0.0f});
  auto* body = ball->GetComponent<Rigidbody>();
  body->SetIsKinematic(true);
  Listen(ball, &seen);

  // Moved along a path, a step at a time, as a tween in the fixed step would.
  struct Mover : engine::Behaviour {
    void FixedUpdate() override {
      auto* t = GetTransform();
      t->SetPosition(t->position() + glm::vec3(0.5f, 0.0f, 0.0f));
    }
  };
  auto* mover = ball->AddComponent<Mover>();
  for (int i = 0; i < 40 && seen.empty(); ++i) Steps(1);
  EXPECT_THAT(Lines(seen), ElementsAre("goal trigger enter ball", "ball trigger enter goal"));
  EXPECT_GT(ball->GetTransform()->position().x, 3.5f);
  EXPECT_LT(ball->GetTransform()->position().x, 4.5f);

  seen.clear();
  for (int i = 0; i < 40 && seen.empty(); ++i) Steps(1);
  mover->SetEnabled(false);
  EXPECT_THAT(Lines(seen), ElementsAre("goal trigger exit ball", "ball trigger exit goal"));
  EXPECT_GT(ball->GetTransform()->position().x, 6.0f);
}

TEST_F(Contacts, KinematicBodyTouchesStaticAndKinematicOnes) {
  Box({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "wall", false);
  GameObject* post = Box({0.0f, 0.0f, 3.0f}, glm::vec3(1.0f), "post", true);
  post->GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* ball = Ball({-3.0f, 0.0f, 0.0f});
  auto* body = ball->GetComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetVelocity({21.0f, 0.0f, 0.0f});
  Listen(ball, &seen);
  Steps(1);
  EXPECT_THAT(seen, IsEmpty());

  ball->GetTransform()->SetPosition({-0.7f, 0.0f, 0.0f});
  Steps(1);
  ASSERT_THAT(Lines(seen), ElementsAre("ball enter wall"));
  // A kinematic body's contacts carry the velocity the game gave it.
  EXPECT_NEAR(seen[0].relativeVelocity.x, -21.0f, 1e-4f);
  // The kinematic ball did not move, nor was it pushed.
  EXPECT_EQ(ball->GetTransform()->position(), glm::vec3(-0.7f, 0.0f, 0.0f));

  seen.clear();
  ball->GetTransform()->SetPosition({0.0f, 0.0f, 2.3f});
  Steps(1);
  EXPECT_THAT(Lines(seen), ElementsAre("ball exit wall", "ball enter post"));
}

// Pairs that nothing solves (kinematic against static or kinematic, anything against a trigger)
// are not tested again while neither side moves or changes shape; they keep their contacts, and
// the least move or change of either side is seen at the next step.
TEST_F(Contacts, PairsAtRestKeepTheirContactsUntilEitherSideMovesOrChanges) {
  Ground();
  GameObject* brick = Box({0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), "brick", true);
  brick->GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* next = Box({1.0f, 0.5f, 0.0f}, glm::vec3(1.0f), "next", true);
  next->GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* zone = Box({0.0f, 1.0f, 0.0f}, glm::vec3(3.0f), "zone", false);
  auto* zoneBox = zone->GetComponent<BoxCollider>();
  zoneBox->SetIsTrigger(true);
  Listen(brick, &seen);
  Steps(1);
  EXPECT_THAT(Lines(seen), UnorderedElementsAre("brick enter ground", "brick enter next", "brick trigger enter zone"));

  seen.clear();
  Steps(50);
  EXPECT_THAT(Lines(seen), IsEmpty());

  // The trigger's shape changes where it stands.
  zoneBox->SetCenter({0.0f, 3.0f, 0.0f});
  zoneBox->SetSize(glm::vec3(0.5f));
  Steps(1);
  EXPECT_THAT(Lines(seen), ElementsAre("brick trigger exit zone"));

  // Lifted a little, the brick leaves the ground and keeps its neighbour.
  seen.clear();
  brick->GetTransform()->SetPosition({0.0f, 0.53f, 0.0f});
  Steps(1);
  EXPECT_THAT(Lines(seen), ElementsAre("brick exit ground"));

  // The other side moved away and back, the brick still.
  seen.clear();
  next->GetTransform()->SetPosition({3.0f, 0.5f, 0.0f});
  Steps(1);
  EXPECT_THAT(Lines(seen), ElementsAre("brick exit next"));
  Steps(20);
  next->GetTransform()->SetPosition({1.0f, 0.53f, 0.0f});
  Steps(1);
  EXPECT_THAT(Lines(seen), ElementsAre("brick exit next", "brick enter next"));
  seen.clear();
  Steps(30);
  EXPECT_THAT(Lines(seen), IsEmpty());
}

// A body deep inside a trigger box stays in it without its contact being worked out again; it
// leaves when it crosses a side of the box, turned or not, and not before.
TEST_F(Contacts, ABodyDeepInATriggerStaysInItUntilItCrossesASide) {
  Ground();
  GameObject* zone = Box({0.0f, 1.5f, 0.0f}, {4.0f, 5.0f, 4.0f}, "zone", false);
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  GameObject* ball = Ball({0.0f, 3.0f, 0.0f}, 0.25f);
  Listen(ball, &seen);
  Steps(1);
  EXPECT_THAT(Lines(seen), ElementsAre("ball trigger enter zone"));
  Seconds(2.0f);
  EXPECT_THAT(Lines(seen), ElementsAre("ball trigger enter zone", "ball enter ground"));

  // Rolled out across the side at x = 2: the exit comes as the ball leaves the box.
  seen.clear();
  ball->GetComponent<Rigidbody>()->SetVelocity({3.0f, 0.0f, 0.0f});
  float exitX = 0.0f;
  for (int i = 0; i < 150 && seen.empty(); ++i) {
    Steps(1);
    exitX = ball->GetTransform()->position().x;
  }
  ASSERT_THAT(Lines(seen), ElementsAre("ball trigger exit zone"));
  EXPECT_GT(exitX, 2.2f);
  EXPECT_LT(exitX, 2.4f);
}

TEST_F(Contacts, AKinematicBodyLeavesATurnedTriggerWhereItsBoxEndsNotWhereItsBoundsDo) {
  GameObject* zone = Box({0.0f, 0.0f, 0.0f}, glm::vec3(4.0f), "zone", false);
  zone->GetTransform()->SetRotation(engine::Euler(0.0f, 45.0f, 0.0f));
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  GameObject* ball = Ball({0.0f, 0.0f, 0.0f}, 0.1f);
  ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
  Listen(ball, &seen);
  Steps(3);
  EXPECT_THAT(Lines(seen), ElementsAre("ball trigger enter zone"));

  // Still inside, near a corner of the turned box.
  seen.clear();
  ball->GetTransform()->SetPosition({2.3f, 0.0f, 0.0f});
  Steps(3);
  EXPECT_THAT(Lines(seen), IsEmpty());
  // Inside the box's world bounds, outside the box itself.
  ball->GetTransform()->SetPosition({1.9f, 0.0f, 1.9f});
  Steps(1);
  EXPECT_THAT(Lines(seen), ElementsAre("ball trigger exit zone"));
  ball->GetTransform()->SetPosition({0.5f, 0.0f, 0.0f});
  Steps(1);
  EXPECT_THAT(Lines(seen), ElementsAre("ball trigger exit zone", "ball trigger enter zone"));
}

TEST_F(Contacts, BallAtRestOnTheGroundStaysInContactWhileAsleep) {
  GameObject* ground = Ground();
  Listen(ground, &seen);
  GameObject* ball = Ball({0.0f, 0.5f, 0.0f});
  Seconds(4.0f);
  ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_THAT(Lines(seen), ElementsAre("ground enter ball"));
}

TEST_F(Contacts, IgnoredLayerPairsNeverTouch) {
  struct Case {
    bool ignore;
    float restingHeight;  // where the ball ends
  };
  for (const Case& c : {Case{false, 0.25f}, Case{true, -100.0f}}) {
    Physics::ResetSettings();
    engine::LayerMask::SetLayerName(9, "Ball");
    Physics::IgnoreLayerCollision(9, engine::LayerMask::NameToLayer("Ground"), c.ignore);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(engine::LayerMask::NameToLayer("Ground"), 9), c.ignore);
    seen.clear();
    GameObject* ground = Ground();
    Listen(ground, &seen);
    GameObject* ball = Ball({0.0f, 1.0f, 0.0f});
    ball->SetLayer(9);
    Seconds(2.0f);
    if (c.ignore) {
      EXPECT_LT(ball->GetTransform()->position().y, -1.0f);
      EXPECT_THAT(seen, IsEmpty());
    } else {
      EXPECT_NEAR(ball->GetTransform()->position().y, c.restingHeight, 0.02f);
      EXPECT_THAT(Lines(seen), ElementsAre("ground enter ball"));
    }
    engine::DestroyImmediate(ground);
    engine::DestroyImmediate(ball);
  }
}

TEST_F(Contacts, TheMatrixAppliesToEachColliderOfACompoundBody) {
  engine::LayerMask::SetLayerName(9, "Ghost");
  Physics::IgnoreLayerCollision(9, engine::LayerMask::NameToLayer("Ground"));
  GameObject* ground = Ground();
  Listen(ground, &seen);
  // The lower collider is on a layer the floor ignores: the body falls until the upper one lands.
  GameObject* root = GameObject::Create("root");
  root->GetTransform()->SetPosition({0.0f, 3.0f, 0.0f});
  GameObject* ghost = GameObject::Create("ghost", root->GetTransform());
  ghost->SetLayer(9);
  ghost->GetTransform()->SetLocalPosition({0.0f, -1.0f, 0.0f});
  ghost->AddComponent<BoxCollider>()->SetSize({3.0f, 0.2f, 3.0f});
  GameObject* solid = GameObject::Create("solid", root->GetTransform());
  solid->GetTransform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
  solid->AddComponent<BoxCollider>()->SetSize({3.0f, 0.2f, 3.0f});
  root->AddComponent<Rigidbody>();
  Seconds(3.0f);
  EXPECT_NEAR(solid->GetTransform()->position().y, 0.1f, 0.03f);
  EXPECT_THAT(Lines(seen), ElementsAre("ground enter solid"));
}

TEST_F(Contacts, ACollidingPairEndsSilentlyWhenAColliderStopsTakingPart) {
  GameObject* ground = Ground();
  Listen(ground, &seen);
  GameObject* ball = Ball({0.0f, 0.3f, 0.0f});
  Listen(ball, &seen);
  Steps(10);
  ASSERT_THAT(Lines(seen), ElementsAre("ground enter ball", "ball enter ground"));

  // Disabled: no exit on either side, and it no longer holds the ball up.
  seen.clear();
  ground->GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(5);
  EXPECT_THAT(seen, IsEmpty());
  EXPECT_LT(ball->GetTransform()->position().y, 0.25f);

  // Back again, with the ball still in it: a fresh entry.
  ball->GetTransform()->SetPosition({0.0f, 0.24f, 0.0f});
  ground->GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(2);
  EXPECT_THAT(Lines(seen), ElementsAre("ground enter ball", "ball enter ground"));

  // Deactivated, then destroyed: nothing either.
  seen.clear();
  ground->SetActive(false);
  Steps(2);
  ground->SetActive(true);
  Steps(2);
  ASSERT_THAT(Lines(seen), ElementsAre("ground enter ball", "ball enter ground"));
  seen.clear();
  engine::Destroy(ground);
  Steps(3);
  EXPECT_THAT(seen, IsEmpty());
}

TEST_F(Contacts, CallbacksReachDisabledBehaviours) {
  Ground();
  GameObject* ball = Ball({0.0f, 0.3f, 0.0f});
  Listen(ball, &seen)->SetEnabled(false);
  Steps(10);
  EXPECT_THAT(Lines(seen), ElementsAre("ball enter ground"));
}

TEST_F(Contacts, DestroyingBodiesInsideTheCallbackIsSafe) {
  // The floor's handler destroys the ball at once; the ball's own handler must then not run.
  GameObject* ground = Ground();
  GameObject* ball = Ball({0.0f, 0.3f, 0.0f});
  auto* onGround = Listen(ground, &seen);
  Listen(ball, &seen);
  GameObject* other = Ball({3.0f, 0.3f, 0.0f}, 0.25f, "other");
  Listen(other, &seen);
  onGround->onEnter = [](const Collision& c) { engine::DestroyImmediate(c.gameObject()); };
  Steps(10);
  // Pairs in creation order: (ground, ball) first, then (ground, other).
  EXPECT_THAT(Lines(seen), ElementsAre("ground enter ball", "ground enter other"));
  Steps(5);
  EXPECT_EQ(Physics::Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}), true);

  // A handler that destroys its own object (deferred), switches a body and spawns another.
  seen.clear();
  onGround->onEnter = nullptr;
  GameObject* third = Ball({-3.0f, 0.3f, 0.0f}, 0.25f, "third");
  auto* onThird = Listen(third, &seen);
  const engine::Ref<GameObject> thirdRef(third);
  onThird->onEnter = [this, third](const Collision&) {
    third->GetComponent<Rigidbody>()->SetIsKinematic(true);
    engine::Destroy(third);
    Ball({-6.0f, 0.3f, 0.0f}, 0.25f, "spawned");
  };
  Steps(20);
  EXPECT_FALSE(thirdRef);
  EXPECT_THAT(Of("enter"), ElementsAre("ground enter third", "third enter ground", "ground enter spawned"));
}

TEST_F(Contacts, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  engine::ScopedLogCapture log;
  Ground();
  GameObject* ball = Ball({0.0f, 0.3f, 0.0f});
  Listen(ball, &seen)->onEnter = [](const Collision&) { throw std::runtime_error("broken handler"); };
  Listen(ball, &seen);
  Steps(10);
  EXPECT_THAT(Lines(seen), ElementsAre("ball enter ground", "ball enter ground"));
  EXPECT_EQ(log.Count(engine::LogType::Error, "broken handler"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, "OnCollisionEnter"), 1);
}

TEST_F(Contacts, BouncinessAveragesWithTheOtherSurface) {
  struct Case {
    float bounciness;
    bool rebounds;
  };
  for (const Case& c : {Case{0.0f, false}, Case{0.9f, true}}) {
    GameObject* ground = Ground();
    engine::PhysicMaterial material;
    material.SetBounciness(c.bounciness);
    GameObject* ball = Ball({0.0f, 2.0f, 0.0f});
    ball->GetComponent<Collider>()->SetSharedMaterial(&material);
    auto* body = ball->GetComponent<Rigidbody>();
    float highestAfterLanding = 0.0f;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
      Steps(1);
      if (body->velocity().y > 0.5f) landed = true;
      if (landed) highestAfterLanding = std::max(highestAfterLanding, ball->GetTransform()->position().y);
    }
    EXPECT_EQ(landed, c.rebounds) << c.bounciness;
    if (c.rebounds) {
      // Half the speed (0.9 averaged with the floor's 0) gives about a quarter of the height.
      EXPECT_GT(highestAfterLanding, 0.25f + 0.15f);
      EXPECT_LT(highestAfterLanding, 0.25f + 1.0f);
    }
    engine::DestroyImmediate(ground);
    engine::DestroyImmediate(ball);
  }
}

// A material is read as it is when contacts are made: an edit reaches a sliding box at once,
// without building its shape anew.
TEST_F(Contacts, AMaterialEditedWhileTouchingTakesHoldWithoutARebuild) {
  engine::PhysicMaterial ice;
  ice.SetDynamicFriction(0.0f);
  Ground()->GetComponent<Collider>()->SetSharedMaterial(&ice);
  engine::PhysicMaterial sole;
  sole.SetDynamicFriction(0.0f);
  GameObject* crate = Box({0.0f, 0.25f, 0.0f}, glm::vec3(0.5f), "crate", true);
  crate->GetComponent<Collider>()->SetSharedMaterial(&sole);
  auto* body = crate->GetComponent<Rigidbody>();
  Steps(10);
  body->SetVelocity({3.0f, 0.0f, 0.0f});
  Steps(10);
  const float gliding = body->velocity().x;
  EXPECT_GT(gliding, 2.9f) << "nothing holds it back on ice";

  const long long built = Physics::RebuildCount();
  sole.SetDynamicFriction(1.0f);
  Steps(10);
  // Half of 1.0 against 0 slows it by about 0.5 g in 0.2 s, some 1 m/s.
  EXPECT_LT(body->velocity().x, gliding - 0.5f);
  EXPECT_EQ(Physics::RebuildCount(), built);
}

}  // namespace
}  // namespace physicstest
