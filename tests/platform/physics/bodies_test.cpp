/*
 * Builds small scenes, advances the simulation and compares positions, velocities and sleep state
 * with values worked out by hand. A step lasts 0.02 s, so Steps(10) is 0.2 s and a change of speed
 * is acceleration times steps times 0.02. The floor made by Ground has its top at y = 0, so a ball
 * at rest on it has its centre one radius up. Gravity and time scale are set globally rather than
 * on a body, so changing them affects whatever is stepped afterwards. Tests that loop over cases
 * destroy their objects at the end of a pass, which keeps one case from touching the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/time.h"
#include "tests/platform/physics/physics_test_support.h"

namespace physicstest {
namespace {

using engine::CollisionDetectionMode;
using engine::ForceMode;

class Bodies : public PhysicsTest {};

TEST_F(Bodies, BallFallingOntoGroundComesToRestAndSleeps) {
  Ground();
  GameObject* ball = Ball({0.0f, 2.0f, 0.0f}, 0.25f);
  auto* body = ball->GetComponent<Rigidbody>();

  // Ten steps drop the ball 9.81 * 0.02² * 55 = 0.216, against 0.196 from the continuous formula;
  // the tolerance of 0.05 covers that gap.
  Steps(10);
  // Falling freely: y = 2 - g t² / 2 after 0.2 s (Bullet integrates velocity first, a step ahead).
  EXPECT_NEAR(ball->GetTransform()->position().y, 2.0f - 0.5f * 9.81f * 0.2f * 0.2f, 0.05f);
  EXPECT_LT(body->velocity().y, -1.5f);
  EXPECT_FALSE(body->IsSleeping());

  // Long enough to land, lose the remaining speed and then stay still until the body falls asleep,
  // which are checked separately below.
  Seconds(5.0f);
  EXPECT_NEAR(ball->GetTransform()->position().y, 0.25f, 0.02f);
  EXPECT_LT(glm::length(body->velocity()), 0.01f);
  EXPECT_TRUE(body->IsSleeping());

  // A teleport from code wakes it, and it falls again from there.
  ball->GetTransform()->SetPosition({3.0f, 1.0f, 0.0f});
  // Five steps are enough to fall about 0.06, while x must keep the teleported value.
  Steps(5);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_LT(ball->GetTransform()->position().y, 1.0f);
  EXPECT_NEAR(ball->GetTransform()->position().x, 3.0f, 1e-3f);
}

struct DragCase {
  float drag;
};

class DragFollowsExponentialDecay : public Bodies, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragFollowsExponentialDecay, SpeedAfterOneSecond) {
  const float drag = GetParam().drag;
  GameObject* go = Ball({0.0f, 10.0f, 0.0f});
  auto* body = go->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetDrag(drag);
  body->SetVelocity({10.0f, 0.0f, 0.0f});
  Seconds(1.0f);
  // Drag alone gives v = v0 * e^(-drag * t), so drag 1 leaves about 3.68 of 10 after one second
  // and drag 3 about 0.5. The tolerance is 2% of the starting speed, which leaves room for the
  // error of integrating in steps.
  const float expected = 10.0f * std::exp(-drag);
  EXPECT_NEAR(body->velocity().x, expected, 0.02f * 10.0f) << "drag " << drag;
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(body->drag(), drag);
}

// Zero is the control case: with no drag the speed must still be 10 after the second.
INSTANTIATE_TEST_SUITE_P(Drags, DragFollowsExponentialDecay,
                         ::testing::Values(DragCase{0.0f}, DragCase{0.5f}, DragCase{1.0f}, DragCase{3.0f}));

TEST_F(Bodies, KinematicSwitchWorksBothWays) {
  GameObject* go = Ball({0.0f, 5.0f, 0.0f});
  auto* body = go->GetComponent<Rigidbody>();
  Steps(10);
  // The body is already moving when it is switched, so the checks that follow also show that the
  // switch clears its velocity.
  const float fallen = go->GetTransform()->position().y;
  ASSERT_LT(fallen, 5.0f);

  // Kinematic: gravity does nothing, it stops, and its velocity is what it is given.
  body->SetIsKinematic(true);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
  body->SetVelocity({0.0f, 3.0f, 0.0f});
  // Were the given velocity integrated, 25 steps at 3 units/s would lift the ball by 1.5; the
  // height must instead stay at the value saved before the switch.
  Steps(25);
  EXPECT_FLOAT_EQ(go->GetTransform()->position().y, fallen);
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f, 3.0f, 0.0f));
  EXPECT_FALSE(body->IsSleeping());

  // Moving it from code is what moves it.
  go->GetTransform()->SetPosition({1.0f, 4.0f, 0.0f});
  Steps(5);
  EXPECT_EQ(go->GetTransform()->position(), glm::vec3(1.0f, 4.0f, 0.0f));

  // Dynamic again: it starts with the velocity it was given, then gravity takes over.
  body->SetIsKinematic(false);
  EXPECT_NEAR(body->velocity().y, 3.0f, 1e-5f);
  Seconds(1.0f);
  // One second of gravity takes 3 to about -6.8, below the limit of -6. The height ends near 4 + 3
  // - 5 = 2, below the limit of 3.
  EXPECT_LT(body->velocity().y, 3.0f - 9.0f);
  EXPECT_LT(go->GetTransform()->position().y, 4.0f + 3.0f * 1.0f - 4.0f);
}

TEST_F(Bodies, SleepOnRequestAndWhatWakes) {
  Ground();
  GameObject* go = Ball({0.0f, 0.25f, 0.0f});
  auto* body = go->GetComponent<Rigidbody>();
  Steps(2);
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  Steps(10);
  EXPECT_TRUE(body->IsSleeping());
  body->WakeUp();
  EXPECT_FALSE(body->IsSleeping());
  // The body is put back to sleep before each cause of waking, so that every check depends on one
  // call alone. No step runs in between: setting a velocity or adding a force has to wake it
  // immediately.
  body->Sleep();
  body->SetVelocity({1.0f, 0.0f, 0.0f});
  EXPECT_FALSE(body->IsSleeping());
  body->Sleep();
  body->AddForce({0.0f, 1.0f, 0.0f});
  EXPECT_FALSE(body->IsSleeping());

  // A kinematic body left alone sleeps too, and being moved wakes it.
  body->SetIsKinematic(true);
  Seconds(3.0f);
  EXPECT_TRUE(body->IsSleeping());
  go->GetTransform()->SetPosition({0.0f, 3.0f, 0.0f});
  // Unlike the calls above, the move is checked only after a step has run.
  Steps(1);
  EXPECT_FALSE(body->IsSleeping());
}

// A sleeping body must notice that its support has gone, however it went. There is no ground in
// this scene, so nothing else can hold the ball up.
TEST_F(Bodies, ABodyAsleepOnAColliderThatGoesAwayFalls) {
  struct Case {
    const char* label;
    std::function<void(GameObject*)> remove;
  };
  const std::vector<Case> cases = {
      {"disabled", [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"deactivated", [](GameObject* g) { g->SetActive(false); }},
      {"destroyed", [](GameObject* g) { engine::DestroyImmediate(g); }},
      {"moved away", [](GameObject* g) { g->GetTransform()->SetPosition({50.0f, 0.0f, 0.0f}); }},
      {"a kinematic body destroyed", [](GameObject* g) { engine::DestroyImmediate(g); }},
  };
  for (const Case& c : cases) {
    // The shelf's top is at 0.5 + 0.5 = 1, so a ball of radius 0.25 placed at 1.25 starts in its
    // resting position.
    GameObject* shelf = Box({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f}, "shelf", false);
    // The label also selects the set-up: if this text and the one in the table drift apart, the
    // case silently runs with a static shelf.
    const bool shelfIsBody = std::string(c.label) == "a kinematic body destroyed";
    if (shelfIsBody) shelf->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // Two of the cases destroy the shelf, which leaves the raw pointer dangling; clean-up goes
    // through this reference instead.
    const engine::Ref<GameObject> shelfRef(shelf);
    GameObject* ball = Ball({0.0f, 1.25f, 0.0f});
    auto* body = ball->GetComponent<Rigidbody>();
    Seconds(5.0f);
    ASSERT_TRUE(body->IsSleeping()) << c.label;
    c.remove(shelf);
    Seconds(0.5f);
    // Half a second of free fall covers about 1.27, taking the ball from 1.25 to around 0. If it
    // were still asleep it would remain at 1.25.
    EXPECT_LT(ball->GetTransform()->position().y, 0.5f) << c.label;
    engine::DestroyImmediate(ball);
    engine::DestroyImmediate(shelfRef.Get());
  }
}

// A mass of 2 separates the modes that divide by mass from those that do not: Impulse gives 4 / 2
// = 2 and VelocityChange the full 4. The two continuous modes are also multiplied by the step, so
// Force gives 100 / 2 * 0.02 = 1 and Acceleration 100 * 0.02 = 2.
TEST_F(Bodies, ForceModesChangeVelocityByTheirRules) {
  struct Case {
    ForceMode mode;
    glm::vec3 force;
    float mass;
    float expectedVx;  // after one step
  };
  const std::vector<Case> cases = {
      {ForceMode::Impulse, {4.0f, 0.0f, 0.0f}, 2.0f, 2.0f},
      {ForceMode::VelocityChange, {4.0f, 0.0f, 0.0f}, 2.0f, 4.0f},
      {ForceMode::Force, {100.0f, 0.0f, 0.0f}, 2.0f, 100.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, {100.0f, 0.0f, 0.0f}, 2.0f, 100.0f * 0.02f},
  };
  for (const auto& c : cases) {
    GameObject* go = Ball({0.0f, 10.0f, 0.0f});
    auto* body = go->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(c.mass);
    body->AddForce(c.force, c.mode);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, c.expectedVx, 1e-3f) << static_cast<int>(c.mode);
    engine::DestroyImmediate(go);
  }
  // A kinematic body takes no force.
  GameObject* go = Ball({0.0f, 10.0f, 0.0f});
  auto* body = go->GetComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->AddForce({5.0f, 0.0f, 0.0f}, ForceMode::Impulse);
  Steps(1);
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
}

TEST_F(Bodies, GravitySettingAndUseGravity) {
  GameObject* a = Ball({0.0f, 10.0f, 0.0f}, 0.25f, "a");
  GameObject* b = Ball({5.0f, 10.0f, 0.0f}, 0.25f, "b");
  auto* asleep = Ball({-5.0f, 10.0f, 0.0f}, 0.25f, "asleep")->GetComponent<Rigidbody>();
  b->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(1);
  // Must come before the change of gravity, since the point is whether a body that slept through
  // it picks up the new value.
  asleep->Sleep();
  Physics::SetGravity({2.0f, 0.0f, 0.0f});
  Seconds(1.0f);
  EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().x, 2.0f, 1e-3f);
  // The y speed is what the single step under the old gravity gave it; the new gravity acts only
  // along x and leaves it as it was.
  EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().y, -9.81f * 0.02f, 1e-3f);
  EXPECT_EQ(b->GetComponent<Rigidbody>()->velocity(), glm::vec3(0.0f));
  // A body asleep while gravity changed falls the new way once woken.
  ASSERT_TRUE(asleep->IsSleeping());
  asleep->WakeUp();
  Seconds(0.5f);
  EXPECT_NEAR(asleep->velocity().x, 1.0f, 1e-3f);
  // This body also fell for one step before sleeping, so a y speed of zero shows that Sleep
  // discarded its velocity.
  EXPECT_NEAR(asleep->velocity().y, 0.0f, 1e-5f);
  Physics::ResetSettings();
  EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
  Seconds(1.0f);
  // Only time under downward gravity counts towards y: the first step of 0.02 s and this last
  // second, hence 1.02. The 1.5 s of sideways gravity in between add nothing.
  EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().y, -9.81f * 1.02f, 0.01f);
}

TEST_F(Bodies, NoStepsAtTimeScaleZero) {
  GameObject* go = Ball({0.0f, 10.0f, 0.0f});
  engine::Time::SetTimeScale(0.0f);
  Steps(30);
  // Compared exactly, because even one step would lower the ball by about 0.004.
  EXPECT_EQ(go->GetTransform()->position(), glm::vec3(0.0f, 10.0f, 0.0f));
  engine::Time::SetTimeScale(1.0f);
  Steps(5);
  EXPECT_LT(go->GetTransform()->position().y, 10.0f);
}

// The scale sits on the parent, so the collider gets the right size only if the whole chain of
// transforms is taken into account. With its own scale alone the ball would come to rest at 0.5.
TEST_F(Bodies, LossyScaleAppliesToTheShape) {
  Ground();
  GameObject* parent = GameObject::Create("parent");
  parent->GetTransform()->SetLocalScale(glm::vec3(2.0f));
  GameObject* ball = GameObject::Create("ball", parent->GetTransform());
  ball->GetTransform()->SetPosition({0.0f, 3.0f, 0.0f});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  ball->AddComponent<Rigidbody>();
  Seconds(3.0f);
  // Radius 0.5 at scale 2.
  EXPECT_NEAR(ball->GetTransform()->position().y, 1.0f, 0.02f);
}

TEST_F(Bodies, BodyAddedLaterTakesTheCollidersAndRemovingItLeavesThemStatic) {
  Ground();
  GameObject* go = GameObject::Create("box");
  go->GetTransform()->SetPosition({0.0f, 3.0f, 0.0f});
  go->AddComponent<BoxCollider>();
  Steps(5);
  // A collider without a body is static, so the height has to be untouched, not merely close.
  EXPECT_EQ(go->GetTransform()->position().y, 3.0f);

  auto* body = go->AddComponent<Rigidbody>();
  EXPECT_EQ(go->GetComponent<BoxCollider>()->attachedRigidbody(), body);
  Seconds(2.0f);
  EXPECT_NEAR(go->GetTransform()->position().y, 0.5f, 0.02f);

  // Without the body the box is a static collider again: a ball lands on it.
  engine::DestroyImmediate(body);
  EXPECT_EQ(go->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  GameObject* ball = Ball({0.0f, 2.0f, 0.0f});
  Seconds(2.0f);
  // The box's top is at 1 and the ball's radius is 0.25. The next check makes sure the box was not
  // pushed down by the landing.
  EXPECT_NEAR(ball->GetTransform()->position().y, 1.25f, 0.02f);
  EXPECT_NEAR(go->GetTransform()->position().y, 0.5f, 0.02f);
}

TEST_F(Bodies, CentreOfMassComesFromTheColliders) {
  Ground();
  // A tall box whose collider sits above and to the side of the object's origin: it stands when
  // the centre of mass is over its foot, and the transform keeps the offset.
  GameObject* go = GameObject::Create("post");
  go->GetTransform()->SetPosition({0.0f, 0.0f, 0.0f});
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize({0.5f, 2.0f, 0.5f});
  // The box spans x from 0.75 to 1.25 and y from 0 to 2, so the object's origin lies outside its
  // foot. A centre of mass left at the origin would tip it over, and reporting the centre of mass
  // as the position would give (1, 1, 0) instead of the origin.
  box->SetCenter({1.0f, 1.0f, 0.0f});
  go->AddComponent<Rigidbody>();
  Seconds(2.0f);
  const glm::vec3 p = go->GetTransform()->position();
  EXPECT_NEAR(p.x, 0.0f, 0.01f);
  EXPECT_NEAR(p.y, 0.0f, 0.02f);
  EXPECT_NEAR(glm::angle(go->GetTransform()->rotation()), 0.0f, 0.01f);
}

struct SweepCase {
  CollisionDetectionMode mode;
  bool stopped;
};

class ContinuousCollision : public Bodies, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ContinuousCollision, FastSmallBallAndThinWall) {
  // Without gravity the ball flies straight at the middle of the wall.
  Physics::SetGravity({0.0f, 0.0f, 0.0f});
  // 0.1 thick; the ball (radius 0.05) moves 2 units per step.
  Box({5.0f, 0.0f, 0.0f}, {0.1f, 4.0f, 4.0f}, "wall", false);
  GameObject* ball = Ball({0.0f, 0.0f, 0.0f}, 0.05f);
  auto* body = ball->GetComponent<Rigidbody>();
  body->SetCollisionDetectionMode(GetParam().mode);
  body->SetVelocity({100.0f, 0.0f, 0.0f});
  // Tested only at step ends, the ball is at x = 4 and then at 6, never overlapping the wall at
  // 4.95 to 5.05. Discrete mode therefore misses it, while the other two must catch the crossing
  // between steps.
  Steps(10);
  if (GetParam().stopped) {
    EXPECT_LT(ball->GetTransform()->position().x, 5.0f);
  } else {
    EXPECT_GT(ball->GetTransform()->position().x, 5.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ContinuousCollision,
                         ::testing::Values(SweepCase{CollisionDetectionMode::Discrete, false},
                                           SweepCase{CollisionDetectionMode::Continuous, true},
                                           SweepCase{CollisionDetectionMode::ContinuousDynamic, true}));

TEST_F(Bodies, StackOfBoxesStandsThenToppleWhenHitAndSettles) {
  Ground();
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 4; ++i) {
    boxes.push_back(Box({0.0f, 0.5f + static_cast<float>(i), 0.0f}, glm::vec3(1.0f), "box" + std::to_string(i), true));
  }
  Seconds(3.0f);
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 p = boxes[static_cast<std::size_t>(i)]->GetTransform()->position();
    EXPECT_NEAR(p.x, 0.0f, 0.02f) << i;
    EXPECT_NEAR(p.y, 0.5f + static_cast<float>(i), 0.03f) << i;
  }

  // A heavy ball flying level into the top box.
  GameObject* ball = Ball({-4.0f, 3.5f, 0.0f}, 0.3f);
  auto* ballBody = ball->GetComponent<Rigidbody>();
  ballBody->SetMass(2.0f);
  // Keeps the flight level at the top box's centre height. The gap of 3.2 is crossed in about 0.32
  // s, so the hit falls within the half second before gravity is turned back on, which lets the
  // ball come down as well.
  ballBody->SetUseGravity(false);
  ballBody->SetVelocity({10.0f, 0.0f, 0.0f});
  Seconds(0.5f);
  ballBody->SetUseGravity(true);
  Seconds(8.0f);

  const glm::vec3 top = boxes.back()->GetTransform()->position();
  EXPECT_GT(top.x, 1.0f) << "the top box was knocked off";
  EXPECT_LT(top.y, 3.0f);
  for (GameObject* b : boxes) {
    const glm::vec3 p = b->GetTransform()->position();
    auto* body = b->GetComponent<Rigidbody>();
    // The centre of a unit cube is at least 0.5 above the floor whichever way it lies, so the
    // limit holds for tumbled boxes too and allows 0.05 of penetration.
    EXPECT_GT(p.y, 0.45f) << b->Name() << " stays above the ground";
    EXPECT_LT(glm::length(body->velocity()), 0.05f) << b->Name() << " came to rest";
    EXPECT_TRUE(body->IsSleeping()) << b->Name();
  }
}

}  // namespace
}  // namespace physicstest
