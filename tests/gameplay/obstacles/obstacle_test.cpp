// Obstacles on the physics: what a hit does to an animated obstacle, the figures' knock-downs,
// the hit sounds, and the stage reset that puts everything back where it stood.

#include "gameplay/obstacles/obstacle.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/ball/ball_controller.h"
#include "gameplay/events/event_npc_knocked_down.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/obstacles/obstacle_kinds.h"
#include "gameplay/root/zindle_game.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/time.h"
#include "platform/physics/physics.h"

namespace {

using namespace zindle;

constexpr int kGroundLayer = 8;

// A small world for obstacles to stand in: a ground slab, a level manager that supplies the shot
// flag and the stage reset, and a counter of knock-down events. Tests build obstacles from their
// data under one stage root, throw bodies at them, let simulated time pass and then look at
// states, poses and sounds.
class ObstacleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    engine::Physics::ResetSettings();
    engine::AudioMixer::ResetShared();
    player = std::make_unique<engine::Player>();
    player->SetManualDelta(engine::Player::kFixedDeltaTime);
    // The mixer reads simulated time, so the gaps between sounds follow the frames a test runs and
    // not the speed of the machine.
    engine::AudioMixer::Shared().SetClock([] { return static_cast<double>(engine::Time::time()); });

    engine::GameObject* go = engine::GameObject::Create("LevelManager");
    // Inactive until the variables are linked and the component is disabled, so activating the
    // object does not set the manager's own level flow going.
    go->SetActive(false);
    manager = go->AddComponent<LevelManager>();
    manager->_currentLevelIndex = &levelIndex;
    manager->_isShotInProgress = &shotInProgress;
    manager->SetEnabled(false);  // only its shared state is wanted, not its level road
    go->SetActive(true);

    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(kGroundLayer);
    // The slab is 1 high and centred at -0.5, which puts its top at y 0; heights in the tests are
    // measured from there.
    ground->GetTransform()->SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(100.0f, 1.0f, 100.0f));

    bus = ZindleGame::EventAggregator();
    // Listens on the real event bus, so the tests see a knock-down just as other game code would.
    bus->Register<EventNPCKnockedDown>(EventHandler<EventNPCKnockedDown>(this, engine::SlotId{1}, [this](EventNPCKnockedDown&) {
      ++knockDowns;
    }));
  }
  void TearDown() override {
    // The manager points at levelIndex and shotInProgress, which are fixture members and so still
    // exist while the player is taken down.
    player.reset();
    DomainReloadHandler::OnRuntimeLoad();
    engine::AudioMixer::ResetShared();
    engine::Physics::ResetSettings();
  }

  // The added half rounds to the nearest frame. A quotient of 24.9999 from float division would
  // otherwise be cut to 24 instead of 25.
  void Seconds(float s) { player->RunFrames(static_cast<int>(s / engine::Player::kFixedDeltaTime + 0.5f)); }

  // What the level manager does when a stage is set up (again).
  void ResetStage() { manager->ResetCurrentStage(); }

  StageBuildContext Context() {
    // Created on first use and kept, so obstacles built from several contexts in one test share a
    // parent. It is left at the origin, so positions in the data are also world positions.
    if (stageRoot == nullptr) stageRoot = engine::GameObject::Create("Stage")->GetTransform();
    StageBuildContext context;
    context.parent = stageRoot;
    return context;
  }

  // A dynamic sphere flying at velocity from position; with isBall it carries the ball's controller.
  engine::Rigidbody* Throw(const glm::vec3& position, const glm::vec3& velocity, bool isBall = false, float radius = 0.3f) {
    engine::GameObject* go = engine::GameObject::Create(isBall ? "Ball" : "Rock");
    go->GetTransform()->SetPosition(position);
    auto* body = go->AddComponent<engine::Rigidbody>();
    // With no gravity a throw keeps its starting height, so the y a test passes in decides where
    // the obstacle is struck.
    body->SetUseGravity(false);
    body->SetMass(5.0f);
    // Throws are fast and bricks thin; continuous detection keeps a body from passing through one
    // between two steps.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    // The controller is what makes this a ball to the obstacles; a rock has the same body and
    // collider without it.
    if (isBall) go->AddComponent<BallController>();
    body->SetVelocity(velocity);
    return body;
  }

  int SoundsOf(const std::string& group) const {
    int n = 0;
    // Adds up the mixer's whole history, so the result is a running total for the test and not the
    // sounds playing now.
    for (const auto& record : engine::AudioMixer::Shared().History()) n += record.group == group ? 1 : 0;
    return n;
  }

  std::unique_ptr<engine::Player> player;
  IntVariable levelIndex{"CurrentLevelIndex", 0};
  BoolVariable shotInProgress{"IsShotInProgress", false};
  // Not owned: these point into the engine's objects and the game's event bus, and serve for the
  // length of one test.
  LevelManager* manager = nullptr;
  EventAggregator* bus = nullptr;
  engine::Transform* stageRoot = nullptr;
  int knockDowns = 0;
};

// Local position and rotation, so that poses compare relative to the obstacle and not to the
// world.
struct Pose {
  glm::vec3 position;
  glm::quat rotation;
};

// Takes direct children in child order, so the same index in two lists means the same brick as
// long as none is added or removed.
std::vector<Pose> PosesBelow(engine::Transform* root) {
  std::vector<Pose> out;
  for (engine::Transform* child : root->children()) out.push_back({child->localPosition(), child->localRotation()});
  return out;
}

// ---- falling and being restored ----

TEST_F(ObstacleTest, AWallHitFallsApartAndTheStageResetPutsEveryBrickBackExactly) {
  FallingWallData wall;
  wall.name = "wall";
  wall.Rows = 3;
  wall.Columns = 3;
  wall.BrickSize = glm::vec3(1.0f, 0.5f, 0.5f);
  wall.transform.position = glm::vec3(0.0f, 0.0f, 5.0f);
  StageBuildContext context = Context();
  engine::GameObject* go = wall.Build(context);
  auto* obstacle = go->GetComponent<Obstacle>();
  ResetStage();
  player->Step();
  // Taken after the reset and the first frame, so this is the standing wall that later resets must
  // reproduce.
  const std::vector<Pose> before = PosesBelow(go->GetTransform());
  ASSERT_EQ(before.size(), 9u);
  EXPECT_EQ(obstacle->CurrentPhysicsState(), ObstaclePhysicsState::AnimationOrKinematic);

  // Standing bricks touch each other and the ground: none of that knocks the wall over.
  Seconds(1.0f);
  EXPECT_EQ(obstacle->CurrentPhysicsState(), ObstaclePhysicsState::AnimationOrKinematic);

  // The first hit meets the wall still kinematic and turns it over to physics; the next one
  // knocks the loose bricks down.
  Throw(glm::vec3(0.0f, 0.6f, 0.0f), glm::vec3(0.0f, 0.0f, 25.0f));
  // The wall is 5 away and the throw covers 25 units a second, so the hit comes after about 0.2
  // seconds, well inside this wait.
  Seconds(0.5f);
  EXPECT_EQ(obstacle->CurrentPhysicsState(), ObstaclePhysicsState::Physics);
  // Three rows of half-unit bricks reach about 1.5. The first throw, at 0.6, met the middle row;
  // this one, at 1.2, goes for the top row.
  Throw(glm::vec3(0.2f, 1.2f, 0.0f), glm::vec3(0.0f, 0.0f, 25.0f));
  Seconds(1.5f);
  int tilted = 0;
  for (engine::Transform* brick : go->GetTransform()->children()) {
    EXPECT_FALSE(brick->GetGameObject()->GetComponent<engine::Rigidbody>()->isKinematic());
    // A quaternion and its negative are the same rotation, so the sign of w is dropped. w is the
    // cosine of half the angle: below 0.999 means a tilt of more than about 5 degrees.
    const float w = std::abs(brick->localRotation().w);
    tilted += w < 0.999f ? 1 : 0;
  }
  EXPECT_GT(tilted, 0) << "the bricks topple";

  ResetStage();
  // Read before another frame runs, so the exact comparison sees what the reset wrote and no
  // physics on top of it.
  const std::vector<Pose> after = PosesBelow(go->GetTransform());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].position, before[i].position) << i;
    EXPECT_EQ(after[i].rotation, before[i].rotation) << i;
  }
  EXPECT_EQ(obstacle->CurrentPhysicsState(), ObstaclePhysicsState::AnimationOrKinematic);
  // Back to kinematic and at rest: the wall stands where it stood.
  Seconds(1.0f);
  const std::vector<Pose> later = PosesBelow(go->GetTransform());
  // Exact equality still holds a second later because kinematic bodies are not moved by gravity or
  // contacts.
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(later[i].position, before[i].position) << i;
}

TEST_F(ObstacleTest, AStackStartedUnderPhysicsStopsDeadWhenRestored) {
  StackData stack;
  stack.Count = 3;
  stack.DrivenBy = ObstaclePhysicsState::Physics;
  stack.transform.position = glm::vec3(0.0f, 0.0f, 4.0f);
  StageBuildContext context = Context();
  engine::GameObject* go = stack.Build(context);
  // Later code takes the child at index 5, so the test stops here if there are not six.
  ASSERT_EQ(go->GetTransform()->ChildCount(), 6);
  player->Step();
  Seconds(0.5f);
  // A stack under physics shifts a little as it settles. The reference is therefore the settled
  // pose, and the final comparison allows 0.05 instead of asking for equality.
  const std::vector<Pose> settled = PosesBelow(go->GetTransform());

  // Covers the 4 units in roughly 0.13 seconds, so at 0.3 the boxes are in motion when the reset
  // comes.
  Throw(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.0f, 0.0f, 30.0f));
  Seconds(0.3f);
  // Restored mid-fall: without stopping the bodies they would fly on from where they were put.
  ResetStage();
  auto* top = go->GetTransform()->GetChild(5)->GetGameObject()->GetComponent<engine::Rigidbody>();
  // Read straight after the reset, as one more frame of gravity would already give the box some
  // speed.
  EXPECT_EQ(top->velocity(), glm::vec3(0.0f));
  Seconds(0.1f);
  const std::vector<Pose> after = PosesBelow(go->GetTransform());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_LT(glm::length(after[i].position - settled[i].position), 0.05f) << i;
  }
}

TEST_F(ObstacleTest, ChildrenOnLayersOutsideTheMaskAreNotRestoredNorAnythingBelowThem) {
  engine::GameObject* root = engine::GameObject::Create("obstacle");
  engine::GameObject* kept = engine::GameObject::Create("kept", root->GetTransform());
  engine::GameObject* masked = engine::GameObject::Create("masked", root->GetTransform());
  // Only this child is moved to layer 3. The object below it is not, so if it is left out, that is
  // because the walk down stops at its parent.
  masked->SetLayer(3);
  engine::GameObject* belowMasked = engine::GameObject::Create("below", masked->GetTransform());
  auto* obstacle = root->AddComponent<Obstacle>();
  obstacle->_rootToReset = root->GetTransform();
  // Clears bit 3 and leaves the others set, so every layer except 3 is restored.
  obstacle->_resetLayers = engine::LayerMask(~(1 << 3));
  player->Step();
  EXPECT_EQ(obstacle->ChildSnapshotCount(), 2);  // the root and "kept"

  const glm::vec3 away(1.0f, 2.0f, 3.0f);
  // Everything is moved away from its starting point at zero, so whatever the reset touches goes
  // back to zero and whatever it skips stays here.
  for (engine::GameObject* g : {root, kept, masked, belowMasked}) g->GetTransform()->SetLocalPosition(away);
  ResetStage();
  EXPECT_EQ(root->GetTransform()->localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(kept->GetTransform()->localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(masked->GetTransform()->localPosition(), away);
  EXPECT_EQ(belowMasked->GetTransform()->localPosition(), away);
}

// ---- what a hit switches ----

struct HitCase {
  std::string what;
  // The first three flags are copied into the obstacle's data, hitByBall picks a ball or a rock as
  // the thrown body, and expectPhysics says whether that hit should switch the obstacle.
  bool anything;
  bool ball;
  bool nonKinematic;
  bool hitByBall;
  bool expectPhysics;
};

class ObstacleHitTest : public ObstacleTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ObstacleHitTest, AHitSwitchesAnAnimatedObstacleOnlyWhenItsFlagsSaySo) {
  const HitCase& c = GetParam();
  ObstacleData data;
  data.transform.position = glm::vec3(0.0f, 0.5f, 3.0f);
  data.EnablePhysicsOnCollisionWithAnything = c.anything;
  data.EnablePhysicsOnCollisionWithBall = c.ball;
  data.EnablePhysicsOnCollisionWithNonKinematic = c.nonKinematic;
  data.transform.position.y = 0.51f;  // clear of the ground
  StageBuildContext context = Context();
  auto* obstacle = data.Build(context)->GetComponent<Obstacle>();
  int signals = 0;
  // Counts signals apart from the state, as a hit has to be signalled even when no flag lets it
  // switch the obstacle.
  obstacle->SignalOnCollision().Connect(this, [&signals](const engine::Collision&) { ++signals; });
  player->Step();

  Throw(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.0f, 0.0f, 15.0f), c.hitByBall);
  // The throw needs about 0.2 seconds for the 3 units, which leaves time for the contact to be
  // handled.
  Seconds(0.5f);
  EXPECT_EQ(obstacle->CurrentPhysicsState() == ObstaclePhysicsState::Physics, c.expectPhysics) << c.what;
  // At least one rather than exactly one, since a single throw may touch the obstacle more than
  // once.
  EXPECT_GE(signals, 1) << c.what << ": every hit on the animated obstacle is signalled";
}

// At most one flag is set per case, so a switch can be put down to that flag. The ball flag is
// tried with both bodies to show that it depends on what hits, and the last case shows that a ball
// alone switches nothing.
INSTANTIATE_TEST_SUITE_P(
    Flags, ObstacleHitTest,
    ::testing::Values(HitCase{"anything, rock", true, false, false, false, true},
                      HitCase{"ball only, rock", false, true, false, false, false},
                      HitCase{"ball only, ball", false, true, false, true, true},
                      HitCase{"non-kinematic, rock", false, false, true, false, true},
                      HitCase{"none, ball", false, false, false, true, false}),
    [](const auto& info) {
      // Commas and spaces are not allowed in test names; "ball only, rock" becomes
      // "ball_only__rock", with one underscore for each character replaced.
      std::string name = info.param.what;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST_F(ObstacleTest, TheGroundNeitherSwitchesNorSignalsButAnImpactOnItSounds) {
  // The group has nothing in it, yet a play of it still reaches the history, which is what the
  // test counts.
  engine::AudioMixer::Shared().RegisterGroup("Impact_Default", {});
  ObstacleData resting;
  resting.transform.position = glm::vec3(0.0f, 0.5f, 0.0f);  // standing on the ground
  StageBuildContext context = Context();
  auto* standing = resting.Build(context)->GetComponent<Obstacle>();
  // Both obstacles feed this one counter, so the zero at the end speaks for the standing and the
  // falling one alike.
  int signals = 0;
  standing->SignalOnCollision().Connect(this, [&signals](const engine::Collision&) { ++signals; });

  ObstacleData dropped;
  dropped.DrivenBy = ObstaclePhysicsState::Physics;
  // Only about 0.3 above its resting height, so it lands far more slowly than the 8 units a second
  // it is given later.
  dropped.transform.position = glm::vec3(5.0f, 0.8f, 0.0f);
  auto* falling = dropped.Build(context)->GetComponent<Obstacle>();
  falling->SignalOnCollision().Connect(this, [&signals](const engine::Collision&) { ++signals; });

  ResetStage();
  player->Step();
  Seconds(0.6f);  // past the stage start's quiet time
  EXPECT_EQ(standing->CurrentPhysicsState(), ObstaclePhysicsState::AnimationOrKinematic);
  // The falling one came down slowly: no sound for a soft landing.
  EXPECT_EQ(SoundsOf("Impact_Default"), 0);

  // Lifted again and driven down hard: the same obstacle and the same ground, so the speed of the
  // impact is what makes the difference.
  falling->GetTransform()->SetPosition(glm::vec3(5.0f, 1.0f, 0.0f));
  falling->GetComponent<engine::Rigidbody>()->SetVelocity(glm::vec3(0.0f, -8.0f, 0.0f));
  Seconds(0.3f);
  // Exactly one, so contacts that follow the landing add no further sound.
  EXPECT_EQ(SoundsOf("Impact_Default"), 1);
  EXPECT_EQ(signals, 0) << "ground contacts and an obstacle already under physics are never signalled";
}

TEST_F(ObstacleTest, NoHitSoundInTheFirstHalfSecondOfAStage) {
  engine::AudioMixer::Shared().RegisterGroup("Impact_Default", {});
  ObstacleData dropped;
  dropped.DrivenBy = ObstaclePhysicsState::Physics;
  dropped.transform.position = glm::vec3(0.0f, 1.0f, 0.0f);
  StageBuildContext context = Context();
  auto* body = dropped.Build(context)->GetComponent<engine::Rigidbody>();
  Seconds(0.04f);
  // The quiet time is counted from this reset, so the impact has to follow it closely.
  ResetStage();
  // With its underside about half a unit up, it lands within roughly 0.06 seconds. The same speed
  // made a sound in the test above, so the silence here comes from the timing and not from a soft
  // landing.
  body->SetVelocity(glm::vec3(0.0f, -8.0f, 0.0f));
  Seconds(0.3f);
  EXPECT_EQ(SoundsOf("Impact_Default"), 0);
}

TEST_F(ObstacleTest, HitSoundsAreAtLeastATenthOfASecondApart) {
  auto* obstacle = engine::GameObject::Create("o")->AddComponent<Obstacle>();
  obstacle->PlayCollisionSound("Ball_Hit", glm::vec3(0.0f));  // at time 0: too close to the start value
  EXPECT_EQ(SoundsOf("Ball_Hit"), 0);
  Seconds(0.2f);
  obstacle->PlayCollisionSound("Ball_Hit", glm::vec3(0.0f));
  // Only 0.06 seconds after the sound that played, so the next call is dropped and the count stays
  // at 1.
  Seconds(0.06f);
  obstacle->PlayCollisionSound("Ball_Hit", glm::vec3(0.0f));
  EXPECT_EQ(SoundsOf("Ball_Hit"), 1);
  // Now 0.12 seconds after the sound that played but 0.06 after the dropped one. The second sound
  // shows that a dropped call does not start the wait again.
  Seconds(0.06f);
  obstacle->PlayCollisionSound("Ball_Hit", glm::vec3(0.0f));
  EXPECT_EQ(SoundsOf("Ball_Hit"), 2);
}

// ---- figures ----

struct KnockDownCase {
  std::string what;
  // isNPC marks the obstacle as a figure, drivenBy is the state it starts in, and expected is the
  // number of knock-down events after it is turned over to physics.
  bool isNPC;
  ObstaclePhysicsState drivenBy;
  bool shotInProgress;
  int expected;
};

class KnockDownTest : public ObstacleTest, public ::testing::WithParamInterface<KnockDownCase> {};

TEST_P(KnockDownTest, OnlyAFigureThatStoodAnimatedCountsAndOnlyDuringAShot) {
  const KnockDownCase& c = GetParam();
  auto* obstacle = engine::GameObject::Create("figure")->AddComponent<Obstacle>();
  obstacle->_isNPC = c.isNPC;
  obstacle->_drivenBy = c.drivenBy;
  shotInProgress.SetValue(c.shotInProgress);
  // Switches the state directly, without a throw or a frame, so the count depends on the three
  // inputs alone.
  obstacle->ApplyPhysicsState(ObstaclePhysicsState::Physics);
  EXPECT_EQ(knockDowns, c.expected) << c.what;
}

// The first case meets every condition and counts once; each of the others changes a single
// condition and has to count nothing.
INSTANTIATE_TEST_SUITE_P(Cases, KnockDownTest,
                         ::testing::Values(KnockDownCase{"figure", true, ObstaclePhysicsState::AnimationOrKinematic, true, 1},
                                           KnockDownCase{"after the shot", true, ObstaclePhysicsState::AnimationOrKinematic, false, 0},
                                           KnockDownCase{"started fallen", true, ObstaclePhysicsState::Physics, true, 0},
                                           KnockDownCase{"no figure", false, ObstaclePhysicsState::AnimationOrKinematic, true, 0}),
                         [](const auto& info) {
                           // Spaces are not valid in test names, so "after the shot" becomes
                           // "after_the_shot".
                           std::string name = info.param.what;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST_F(ObstacleTest, AFigureHitByTheBallFallsOverItsAnimatorStopsAndItCounts) {
  FigureData figure;
  figure.transform.position = glm::vec3(0.0f, 0.0f, 3.0f);
  StageBuildContext context = Context();
  engine::GameObject* go = figure.Build(context);
  auto* obstacle = go->GetComponent<Obstacle>();
  auto* animator = go->GetComponent<engine::Animator>();
  auto* body = go->GetComponent<engine::Rigidbody>();
  ResetStage();
  player->Step();
  EXPECT_TRUE(animator->Enabled());
  EXPECT_TRUE(body->isKinematic());

  // Set before the throw, since a figure that goes down outside a shot is not counted.
  shotInProgress.SetValue(true);
  // Aimed high on the figure, so that the push tips it over rather than sliding it along.
  Throw(glm::vec3(0.0f, 1.4f, 0.0f), glm::vec3(0.0f, 0.0f, 15.0f), true);
  Seconds(1.0f);
  EXPECT_EQ(obstacle->CurrentPhysicsState(), ObstaclePhysicsState::Physics);
  EXPECT_FALSE(animator->Enabled());
  EXPECT_FALSE(body->isKinematic());
  // One event for the whole fall, however many contacts the ball and the ground make in that
  // second.
  EXPECT_EQ(knockDowns, 1);
  // The figure was built unrotated, with w at 1, so a value below 0.999 means it leans by more
  // than about 5 degrees.
  EXPECT_LT(std::abs(go->GetTransform()->rotation().w), 0.999f) << "it tips over";

  ResetStage();
  // Checked without running a frame: the reset itself turns the animator back on and puts the
  // figure in place.
  EXPECT_TRUE(animator->Enabled());
  EXPECT_EQ(go->GetTransform()->localPosition(), glm::vec3(0.0f, 0.0f, 3.0f));
  // Standing the figure up again neither adds to the count nor takes the knock-down back.
  EXPECT_EQ(knockDowns, 1);
}

// ---- hydrant ----

TEST_F(ObstacleTest, AHydrantThatStaysAnimatedStillSpraysUntilTheReset) {
  HydrantData data;
  data.transform.position = glm::vec3(0.0f, 0.51f, 3.0f);
  // Both flags have to be cleared: with the defaults, as in the next test, the same throw knocks
  // the hydrant over.
  data.EnablePhysicsOnCollisionWithAnything = false;
  data.EnablePhysicsOnCollisionWithBall = false;
  data.VerticalForceOnBreak = 4.0f;
  StageBuildContext context = Context();
  engine::GameObject* go = data.Build(context);
  auto* hydrant = go->GetComponent<HydrantObstacle>();
  player->Step();
  EXPECT_FALSE(hydrant->WaterParticles->isPlaying());

  Throw(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.0f, 0.0f, 15.0f), true);
  Seconds(0.4f);
  EXPECT_EQ(hydrant->CurrentPhysicsState(), ObstaclePhysicsState::AnimationOrKinematic);
  // The spray follows from the hit and not from the change to physics, which did not happen here.
  EXPECT_TRUE(hydrant->WaterParticles->isPlaying());

  ResetStage();
  // The water stops within the reset call, with no frame in between.
  EXPECT_FALSE(hydrant->WaterParticles->isPlaying());
  EXPECT_EQ(go->GetTransform()->localPosition(), glm::vec3(0.0f, 0.51f, 3.0f));
}

TEST_F(ObstacleTest, AHydrantKnockedOverIsThrownUp) {
  HydrantData data;
  data.transform.position = glm::vec3(0.0f, 0.51f, 3.0f);
  data.VerticalForceOnBreak = 6.0f;
  StageBuildContext context = Context();
  engine::GameObject* go = data.Build(context);
  player->Step();
  Throw(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.0f, 0.0f, 15.0f), true);
  // Follows the peak, because the hydrant comes down again and its height at the end of the loop
  // could hide the throw.
  float highest = go->GetTransform()->position().y;
  for (int i = 0; i < 25; ++i) {
    player->Step();
    highest = std::max(highest, go->GetTransform()->position().y);
  }
  EXPECT_EQ(go->GetComponent<HydrantObstacle>()->CurrentPhysicsState(), ObstaclePhysicsState::Physics);
  // The limit is 0.2 above the starting height of 0.51, more than a sideways knock would be
  // expected to lift it.
  EXPECT_GT(highest, 0.51f + 0.2f);
}

}  // namespace
