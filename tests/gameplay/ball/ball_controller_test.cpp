// The ball on the physics: kicks that score, kicks that are blocked and missed, the miss watch that
// gives up, bounce markers that steer the ball, the impact bursts and the ball's look.

#include "gameplay/ball/ball_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/pools/game_object_pools.h"
#include "core/pools/pooled_objects.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/ball/ball_view.h"
#include "gameplay/ball/goal.h"
#include "gameplay/events/event_aim_result.h"
#include "gameplay/events/event_final_stage_reached.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_level_restarted.h"
#include "gameplay/events/event_missed_goal.h"
#include "gameplay/events/event_reset_stage.h"
#include "gameplay/events/event_shot_interrupted.h"
#include "gameplay/events/event_shot_result.h"
#include "gameplay/events/event_shot_triggered.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/levels/stage.h"
#include "gameplay/root/zindle_game.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/physics/physic_material.h"
#include "platform/physics/physics.h"

namespace {

using namespace zindle;

// Plays shots on a live physics scene and checks which events come out, in what order and when.
// BallTest builds the stage, goal and ball, sends an aim result over the event bus, and logs each
// answering event with its time. One rendered frame equals one physics step, so seconds convert
// directly to frames and times are exact to about a step. A test that shoots repeatedly has to
// trigger EventResetStage between shots and clear the log and resultTime it relies on. BounceTest
// reuses the scene but skips the shot: it hands the ball straight to physics and throws it at a
// wall.
constexpr float kStep = engine::Player::kFixedDeltaTime;

// Keeps a ball pressing towards a point every physics step: a ball stuck against something in
// front of the goal, still heading for it.
class Holder : public engine::Behaviour {
 public:
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  engine::Ref<engine::Rigidbody> body;
  void FixedUpdate() override {
    // The ball is kinematic during the shot delay and on the curve, so the holder keeps out until
    // physics takes over. From then on it puts the ball back each step, which leaves a forward
    // velocity with no progress.
    if (!body || body->isKinematic()) return;
    GetTransform()->SetPosition(position);
    body->SetVelocity(velocity);
  }
};

// Scene and event log shared by the shot tests. The ball's controller, the level manager and the
// tests all work on the same variable objects, which are members here and have to outlive the
// scene objects pointing at them.
class BallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    engine::Physics::ResetSettings();
    engine::AudioMixer::ResetShared();
    player = std::make_unique<engine::Player>();
    player->SetManualDelta(kStep);

    engine::GameObject* lmObject = engine::GameObject::Create("LevelManager");
    // Inactive while it is wired, so no activation code sees missing variables.
    lmObject->SetActive(false);
    manager = lmObject->AddComponent<LevelManager>();
    manager->_currentLevelIndex = &levelIndex;
    manager->_currentStageIndex = &stageIndex;
    manager->_currentStage = &stageVar;
    manager->_isShotInProgress = &shotInProgress;
    // Disabled before the object is activated: the tests need the manager's shared variables, not
    // its per-frame behaviour.
    manager->SetEnabled(false);
    lmObject->SetActive(true);

    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(8);
    // The box is 1 high, so its top lies at y = 0. The ball at y 0.5 with radius 0.3 hangs 0.2
    // above it and does not touch the ground before the kick.
    ground->GetTransform()->SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(100.0f, 1.0f, 100.0f));

    engine::GameObject* stageObject = engine::GameObject::Create("Stage");
    stage = stageObject->AddComponent<Stage>();
    engine::GameObject* origin = engine::GameObject::Create("BallOrigin", stageObject->GetTransform());
    origin->GetTransform()->SetPosition(kOrigin);
    stage->BallOrigin = origin->GetTransform();

    engine::GameObject* goalObject = engine::GameObject::Create("Goal", stageObject->GetTransform());
    goalObject->GetTransform()->SetPosition(kGoal);
    goal = goalObject->AddComponent<Goal>();
    engine::GameObject* triggerObject = engine::GameObject::Create("GoalTrigger", goalObject->GetTransform());
    auto* box = triggerObject->AddComponent<engine::BoxCollider>();
    // Around the goal at z 10 this spans z 9.5 to 10.5, so a ball of radius 0.3 first touches it
    // with its centre at z 9.2.
    box->SetSize(glm::vec3(3.0f, 2.0f, 1.0f));
    box->SetIsTrigger(true);
    goal->GoalTrigger = box;
    trigger = triggerObject->AddComponent<GoalTrigger>();
    // A goal counts only if the trigger's stage is the one being played; another test swaps this
    // stage to prove it.
    trigger->SetParentStage(stage);
    stage->SetGoal(goal);
    stageVar.SetValue(engine::Ref<Stage>(stage));

    // The curve has to be loaded before Aim, which writes through curveVar.Curve(). TearDown
    // unloads it again.
    curveVar.Load();
    Aim(kGoal);
    shotTimeout.SetValue(3.0f);

    ballObject = engine::GameObject::Create("Ball");
    ballObject->GetTransform()->SetPosition(kOrigin);
    body = ballObject->AddComponent<engine::Rigidbody>();
    // Kinematic from the start, so gravity cannot move the ball off its origin before a shot.
    body->SetIsKinematic(true);
    body->SetDrag(0.5f);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    ballObject->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    // The controller is wired while the ball is inactive; activating it below lets it start with
    // every pointer in place.
    ballObject->SetActive(false);
    ball = ballObject->AddComponent<BallController>();
    ball->IsShotInProgress = &shotInProgress;
    ball->ShotTimeout = &shotTimeout;
    ball->CurrentShotCurve = &curveVar;
    ball->_currentStageIndex = &stageIndex;
    ball->_currentStage = &stageVar;
    ballObject->SetActive(true);

    bus = ZindleGame::EventAggregator();
    // All handlers share the owner this, so the slot number tells them apart. The fixture uses 1
    // to 5; a test adding its own listener takes another, as 6 and 7 below.
    Listen<EventShotTriggered>("triggered", 1);
    Listen<EventShotInterrupted>("interrupted", 2);
    Listen<EventGoalScored>("goal", 3);
    Listen<EventMissedGoal>("missed", 4);
    bus->Register<EventShotResult>(EventHandler<EventShotResult>(this, engine::SlotId{5}, [this](EventShotResult& e) {
      log.push_back(e.IsSuccess ? "result success" : "result miss");
      resultTime = engine::Time::time();
    }));
  }

  // The player goes first, so the ball is no longer being run when the curve it follows is
  // unloaded.
  void TearDown() override {
    player.reset();
    curveVar.Unload();
    DomainReloadHandler::OnRuntimeLoad();
    engine::AudioMixer::ResetShared();
    engine::Physics::ResetSettings();
  }

  // Logs an event under the given name and notes its time. The handler keeps the bare pointer, so
  // pass a string literal. A repeated event adds to the log but overwrites its time, so times
  // holds the latest one.
  template <class E>
  void Listen(const char* what, engine::SlotId slot) {
    bus->Register<E>(EventHandler<E>(this, slot, [this, what](E&) {
      log.push_back(what);
      times[what] = engine::Time::time();
    }));
  }

  // Points the curve from kOrigin to the target. Zero amplitudes make it a straight line, which
  // keeps flight times easy to work out. UpdateLength comes last because the length depends on the
  // values set before it.
  void Aim(const glm::vec3& target) {
    ShotCurve* c = curveVar.Curve();
    c->SetOrigin(kOrigin);
    c->SetTarget(target);
    c->SetAmplitudeHeight(0.0f);
    c->SetAmplitudeSide(0.0f);
    c->UpdateLength();
  }

  void Release(bool canceled = false) { bus->Trigger(EventAimResult(stage, 0, 0, canceled)); }

  // Rounds to the nearest whole frame, so a quotient such as 44.99 runs 45 frames rather than 44.
  void Seconds(float s) { player->RunFrames(static_cast<int>(s / kStep + 0.5f)); }

  // Returns false if no result arrives within the limit. A resultTime left from an earlier shot
  // would end the wait at once, so set it back to -1 before waiting again.
  bool RunUntilResult(float maxSeconds) {
    return player->RunUntil([this] { return resultTime >= 0.0f; }, static_cast<int>(maxSeconds / kStep));
  }

  const glm::vec3 kOrigin{0.0f, 0.5f, 0.0f};
  const glm::vec3 kGoal{0.0f, 1.0f, 10.0f};

  // Declared before the variables, the player would by default be destroyed after them. TearDown
  // resets it explicitly while the variables its objects point to still exist.
  std::unique_ptr<engine::Player> player;
  IntVariable levelIndex{"CurrentLevelIndex", 0};
  IntVariable stageIndex{"CurrentStageIndex", 0};
  StageVariable stageVar{"CurrentStage"};
  BoolVariable shotInProgress{"IsShotInProgress", false};
  FloatVariable shotTimeout{"ShotTimeout", 3.0f};
  ShotCurveVariable curveVar{"CurrentShotCurve"};
  LevelManager* manager = nullptr;
  Stage* stage = nullptr;
  Goal* goal = nullptr;
  GoalTrigger* trigger = nullptr;
  engine::GameObject* ballObject = nullptr;
  engine::Rigidbody* body = nullptr;
  BallController* ball = nullptr;
  EventAggregator* bus = nullptr;
  std::vector<std::string> log;
  std::map<std::string, float> times;
  // Negative means no result yet; game time does not go below zero.
  float resultTime = -1.0f;
};

// ---- scoring and missing ----

TEST_F(BallTest, AKickFliesTheCurveIntoTheGoalAndSucceedsAtDelayPlusTimeout) {
  const float kick = engine::Time::time();
  Release();
  EXPECT_TRUE(shotInProgress.Value());
  EXPECT_TRUE(body->isKinematic());
  Seconds(0.9f);
  // Still waiting for the shot delay: the ball has not left.
  EXPECT_NEAR(ballObject->GetTransform()->position().z, kOrigin.z, 1e-4f);
  ASSERT_TRUE(RunUntilResult(6.0f));
  EXPECT_EQ(log, (std::vector<std::string>{"triggered", "goal", "result success"}));
  // 10 units at 21 u/s after the 1 s delay reach the goal's front face at about 1.43 s.
  EXPECT_GT(times["goal"] - kick, 1.3f);
  EXPECT_LT(times["goal"] - kick, 1.5f);
  // 1 s of delay plus 3 s of timeout. The goal at about 1.43 s does not bring the result forward.
  EXPECT_NEAR(resultTime - kick, 4.0f, 0.05f);
  // The curve has ended: physics has the ball, moving on with the curve's speed.
  EXPECT_FALSE(body->isKinematic());
}

TEST_F(BallTest, AShotBlockedByAWallIsInterruptedThenMissedAndResetPutsTheBallBack) {
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  // The wall's front face is at z 4.75, so the ball's centre stops near z 4.45, about 0.21 s after
  // it leaves.
  wall->GetTransform()->SetPosition(glm::vec3(0.0f, 1.0f, 5.0f));
  wall->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(6.0f, 4.0f, 0.5f));
  const float kick = engine::Time::time();
  Release();
  ASSERT_TRUE(RunUntilResult(15.0f));
  EXPECT_EQ(log, (std::vector<std::string>{"triggered", "interrupted", "missed", "result miss"}));
  // The contact comes at about 1.2 s, but the miss is not judged before the check starts at 1 + 3
  // / 2 = 2.5 s. One step of tolerance covers rounding to frames.
  EXPECT_GE(times["missed"] - kick, 2.5f - kStep);
  EXPECT_NEAR(resultTime - times["missed"], BallController::kMissWait, 0.05f);
  EXPECT_TRUE(ball->MissDetected());

  bus->Trigger(EventResetStage(stage));
  EXPECT_FALSE(shotInProgress.Value());
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(ball->MissDetected());
  EXPECT_FALSE(ball->IsTimeoutRunning());
  const glm::vec3 p = ballObject->GetTransform()->position();
  EXPECT_NEAR(glm::length(p - kOrigin), 0.0f, 1e-5f);
}

TEST_F(BallTest, AResetClearsTheBallsTrailsAndParticles) {
  auto* trail = engine::GameObject::Create("Trail", ballObject->GetTransform())->AddComponent<engine::TrailRenderer>();
  auto* sparks = engine::GameObject::Create("Sparks", ballObject->GetTransform())->AddComponent<engine::ParticleSystem>();
  ball->_trailRenderers.emplace_back(trail);
  ball->_particleSystems.emplace_back(sparks);
  // A destroyed one is skipped.
  auto* gone = engine::GameObject::Create("Gone")->AddComponent<engine::TrailRenderer>();
  ball->_trailRenderers.emplace_back(gone);
  engine::Destroy(gone->GetGameObject());
  Release();
  // 1 s of delay plus half a second of movement, long enough for the trail to gain points. The
  // asserts below make sure there is something to clear.
  Seconds(1.5f);
  ASSERT_GT(trail->positionCount(), 1);
  ASSERT_GT(sparks->particleCount(), 0);
  bus->Trigger(EventResetStage(stage));
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_EQ(sparks->particleCount(), 0);
  EXPECT_TRUE(sparks->isPlaying()) << "cleared, not stopped";
}

TEST_F(BallTest, TheMissAndTheResultReportTheStageAndIndicesTheAimCarried) {
  std::vector<std::vector<int>> reported;
  // Each entry holds the level, the stage index and 1 if the stage pointer matches. Both listeners
  // append to one list, so its order also shows the miss coming before the result.
  bus->Register<EventMissedGoal>(EventHandler<EventMissedGoal>(this, engine::SlotId{6}, [&](EventMissedGoal& e) {
    reported.push_back({e.LevelIndex, e.StageIndex, e.Stage == stage ? 1 : 0});
  }));
  bus->Register<EventShotResult>(EventHandler<EventShotResult>(this, engine::SlotId{7}, [&](EventShotResult& e) {
    reported.push_back({e.LevelIndex, e.StageIndex, e.Stage == stage ? 1 : 0});
  }));
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->GetTransform()->SetPosition(glm::vec3(0.0f, 1.0f, 5.0f));
  wall->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(6.0f, 4.0f, 0.5f));
  // The level manager's shared variables say otherwise: the event is what counts.
  levelIndex.SetValue(9);
  bus->Trigger(EventAimResult(stage, 4, 2, false));
  ASSERT_TRUE(RunUntilResult(15.0f));
  EXPECT_EQ(reported, (std::vector<std::vector<int>>{{4, 2, 1}, {4, 2, 1}}));
}

TEST_F(BallTest, AnAimResultShootsOnlyWhenNotCanceledAndNoShotRuns) {
  struct Case {
    const char* what;
    bool canceled;
    bool shotRunning;
    bool shoots;
  };
  for (const Case& c : {Case{"plain release", false, false, true}, Case{"canceled", true, false, false},
                        Case{"during a shot", false, true, false}}) {
    log.clear();
    // Set before the release, because the flag's value at that moment decides whether the aim
    // result starts a shot.
    shotInProgress.SetValue(c.shotRunning);
    Release(c.canceled);
    EXPECT_EQ(!log.empty() && log.front() == "triggered", c.shoots) << c.what;
    // Ends the shot from this case so that the next one starts with the ball at rest and no timer
    // running.
    bus->Trigger(EventResetStage(stage));
  }
}

TEST_F(BallTest, AGoalTriggerOfAnotherStageDoesNotScore) {
  engine::GameObject* other = engine::GameObject::Create("OtherStage");
  // The ball still flies through the trigger volume, so what is tested is the stage comparison and
  // not a shot that went wide.
  trigger->SetParentStage(other->AddComponent<Stage>());
  Release();
  ASSERT_TRUE(RunUntilResult(15.0f));
  EXPECT_EQ(log.back(), "result miss");
  EXPECT_EQ(std::count(log.begin(), log.end(), "goal"), 0);
}

TEST_F(BallTest, AContactDuringTheDelayMakesTheBallDynamicAtRestAndInterrupts) {
  Release();
  Seconds(0.2f);
  engine::GameObject* rock = engine::GameObject::Create("Rock");
  // The rock's near face is at z 0.25 while the ball reaches to z 0.3, so they overlap by 0.05 and
  // the contact comes without the ball moving.
  rock->GetTransform()->SetPosition(kOrigin + glm::vec3(0.0f, 0.0f, 0.5f));
  rock->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
  // Only 0.3 s have passed in total, well inside the 1 s delay.
  Seconds(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"triggered", "interrupted"}));
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FALSE(ball->IsOnCurve());
  // The tween never started, so the ball never moved along the curve.
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(ball->CurrentTweenParam(), 0.0f);
}

// A ball that keeps heading for the goal without reaching it would hold the watch open for ever;
// it is judged a miss five seconds after the shot's finish time.
TEST_F(BallTest, TheMissWatchEndsFiveSecondsAfterTheFinishTimeWhileTheBallStillHeadsForTheGoal) {
  // 1.4 units short of z 9.2, where the ball would touch the goal's trigger.
  const glm::vec3 hold(0.0f, 1.0f, 7.8f);
  Aim(hold);
  ballObject->GetTransform()->SetPosition(hold);
  body->SetUseGravity(false);
  auto* holder = ballObject->AddComponent<Holder>();
  holder->position = hold;
  holder->velocity = glm::vec3(0.0f, 0.0f, 0.3f);
  holder->body = body;
  const float kick = engine::Time::time();
  Release();
  // By now the curve has ended, at about 1.4 s, and the miss check has begun, at 2.5 s. The
  // heading test is therefore what keeps the watch open.
  Seconds(3.0f);
  EXPECT_TRUE(ball->IsGoingTowardsGoal());
  ASSERT_TRUE(RunUntilResult(15.0f));
  EXPECT_EQ(log, (std::vector<std::string>{"triggered", "missed", "result miss"}));
  // finishTime = kick + 1 + 3; the watch gives up at finishTime + 5.
  EXPECT_NEAR(times["missed"] - kick, 9.0f, 0.05f);
  EXPECT_NEAR(resultTime - kick, 9.0f + BallController::kMissWait, 0.05f);
}

TEST_F(BallTest, TheMissCheckStartsAtDelayPlusTheShorterOfHalfAndTimeoutLessTheMissWait) {
  struct Case {
    float timeout;
    float expectedStart;
  };
  // With a miss wait of about 1.33 s, a timeout of 3 gives min(1.5, 1.67) = 1.5, so 2.5 with the
  // delay. A timeout of 2 gives min(1, 0.67) = 0.67, so 1.67. The two cases exercise both sides of
  // the minimum.
  for (const Case& c : {Case{3.0f, 2.5f}, Case{2.0f, 1.67f}}) {
    log.clear();
    times.clear();
    // Without this, RunUntilResult would return on the previous case's result.
    resultTime = -1.0f;
    shotTimeout.SetValue(c.timeout);
    // Shot straight up out of reach: nothing keeps the watch open once it starts.
    Aim(kOrigin + glm::vec3(0.0f, 0.0f, -0.5f));
    body->SetUseGravity(false);
    const float kick = engine::Time::time();
    Release();
    ASSERT_TRUE(RunUntilResult(10.0f)) << c.timeout;
    EXPECT_NEAR(times["missed"] - kick, c.expectedStart, 0.03f) << c.timeout;
    bus->Trigger(EventResetStage(stage));
  }
}

TEST_F(BallTest, TheLastStageLightsTheFireTrailUntilItsGoalAndARestartPutsItOut) {
  engine::GameObject* trail = engine::GameObject::Create("Fire");
  trail->SetActive(false);
  ball->_fireTrail.emplace_back(trail);
  auto* view = ballObject->AddComponent<BallView>();
  ball->_ballView = view;
  const float mass = body->mass();

  bus->Trigger(EventFinalStageReached{});
  bus->Trigger(EventFinalStageReached{});  // announced twice, still one pending goal handler
  EXPECT_TRUE(trail->activeSelf());
  EXPECT_TRUE(view->IsFireTrailActive());
  // Twenty times, not four hundred: the second announcement must not multiply the mass again.
  EXPECT_FLOAT_EQ(body->mass(), mass * 20.0f);

  // Sent directly on the bus, so no shot has to be played to put the fire out.
  bus->Trigger(EventGoalScored(0, stage));
  EXPECT_FALSE(trail->activeSelf());
  EXPECT_FALSE(view->IsFireTrailActive());
  EXPECT_FLOAT_EQ(body->mass(), mass);
  // The handler went with the first goal: a later goal does not touch a trail lit again by hand.
  ball->SetFireTrailActive(true);
  bus->Trigger(EventGoalScored(0, stage));
  EXPECT_TRUE(view->IsFireTrailActive());

  bus->Trigger(EventLevelRestarted{});
  EXPECT_FALSE(view->IsFireTrailActive());
  EXPECT_FLOAT_EQ(body->mass(), mass);
}

// ---- bounce markers ----

class BounceTest : public BallTest {
 protected:
  // Replaces the shot with a plain throw: a free ball, no gravity or drag, and one wall at z 30.
  // What remains after the impact is the bounce and whatever the markers change.
  void SetUp() override {
    BallTest::SetUp();
    bouncy.SetBounciness(1.0f);
    bouncy.SetDynamicFriction(0.0f);
    wall = engine::GameObject::Create("Wall");
    wall->GetTransform()->SetPosition(glm::vec3(0.0f, 3.0f, 30.0f));
    auto* box = wall->AddComponent<engine::BoxCollider>();
    box->SetSize(glm::vec3(6.0f, 4.0f, 0.5f));
    box->SetSharedMaterial(&bouncy);
    // Ball and wall share one material, so however physics combines the two sides, the result is
    // full bounce and no friction.
    ballObject->GetComponent<engine::SphereCollider>()->SetSharedMaterial(&bouncy);
    target = engine::GameObject::Create("Target");
    target->GetTransform()->SetPosition(glm::vec3(10.0f, 3.0f, 26.0f));
    // Away from the goal's trigger and the ground: only the wall is met.
    ballObject->GetTransform()->SetPosition(glm::vec3(0.0f, 3.0f, 25.0f));
    body->SetUseGravity(false);
    body->SetDrag(0.0f);
    body->SetIsKinematic(false);
    player->Step();
  }

  // Adds a marker to the wall. Calling it again puts a second one on the same object, which is how
  // priorities are compared.
  BounceChainHelper* Marker(int priority, engine::GameObject* towards) {
    auto* m = wall->AddComponent<BounceChainHelper>();
    m->Priority = priority;
    m->BounceTowards = towards->GetTransform();
    return m;
  }

  // Expects the ball at z 25. At 8 units a second it covers the 4.45 units to the wall's face in
  // about 0.56 s, so one second includes the bounce and some free flight after it.
  glm::vec3 VelocityAfterBounce() {
    body->SetVelocity(glm::vec3(0.0f, 0.0f, 8.0f));
    Seconds(1.0f);
    return body->velocity();
  }

  engine::PhysicMaterial bouncy{"Bouncy"};
  engine::GameObject* wall = nullptr;
  engine::GameObject* target = nullptr;
};

TEST_F(BounceTest, AMarkerSendsTheBallTowardsItsTargetAtLeastTenUnitsASecondWithLiftOfOne) {
  Marker(0, target);
  const glm::vec3 v = VelocityAfterBounce();
  // The speed from before the impact is about 8 and must still be readable once the bounce has
  // rewritten the velocity.
  EXPECT_FLOAT_EQ(ball->CachedSpeedPreCollision() > 7.0f ? 1.0f : 0.0f, 1.0f);
  const glm::vec2 h(v.x, v.z);
  // The ball arrives at only 8, so reaching 10 shows the minimum being applied. Seen from the
  // impact near z 29.45, the target is 10 across and 3.45 back, which at speed 10 gives roughly x
  // 9.5 and z -3.3.
  EXPECT_GE(glm::length(h), 10.0f - 1e-3f);
  // Towards the target: mostly +x, some -z.
  EXPECT_GT(v.x, 8.0f);
  EXPECT_LT(v.z, 0.0f);
  EXPECT_NEAR(v.y, 1.0f, 1e-3f);
}

TEST_F(BounceTest, AnInactiveTargetIsIgnoredAndTheHigherPriorityMarkerDecides) {
  // Both targets lie ahead of the bounce, so the second marker still passes its angle test on the
  // velocity the first one set.
  engine::GameObject* steep = engine::GameObject::Create("Steep");
  steep->GetTransform()->SetPosition(glm::vec3(3.0f, 3.0f, 20.0f));
  Marker(5, steep);
  Marker(1, target);
  {
    const glm::vec3 v = VelocityAfterBounce();
    // From the impact, the steep target is 3 across and 9.45 back: about x 3 and z -9.5 at speed
    // 10. The other target would give x near 9.5, outside the range allowed below.
    EXPECT_LT(v.z, -8.0f) << "priority 5 overrides priority 1";
    EXPECT_GT(v.x, 1.0f);
    EXPECT_LT(v.x, 5.0f);
  }
  steep->SetActive(false);
  // The first bounce carried the ball away, and the second throw needs the same starting point.
  // Its velocity is set by the helper.
  ballObject->GetTransform()->SetPosition(glm::vec3(0.0f, 3.0f, 25.0f));
  {
    const glm::vec3 v = VelocityAfterBounce();
    EXPECT_GT(v.x, 8.0f) << "the marker with the inactive target is skipped";
  }
}

TEST_F(BounceTest, WithoutMarkersTheBallSimplyBouncesBack) {
  const glm::vec3 v = VelocityAfterBounce();
  EXPECT_NEAR(v.x, 0.0f, 1e-3f);
  EXPECT_LT(v.z, -6.0f);
}

// ---- impact bursts ----

TEST_F(BounceTest, EachHardContactTakesABurstAtTheContactWhichGoesBackAfterTwoSeconds) {
  // The bursts wait out their time on the game root.
  ASSERT_NE(ZindleGame::CreateInstance(), nullptr);
  // An empty template is enough, because the test counts pool entries and does not look at the
  // effect.
  engine::Template burst("Burst", [](engine::GameObject&) {});
  ball->_impactParticles._prefab = &burst;
  // Below the approach speed of 8, so this contact qualifies. The soft-contact test sets 30 for
  // the opposite outcome.
  ball->_impactParticles._minCollisionVelocityToSpawnParticle = 3.0f;
  body->SetVelocity(glm::vec3(0.0f, 0.0f, 8.0f));
  // Stops at the contact itself, when the pool exists and one of its ten bursts is out, so the
  // waits below are measured from there. The check for a pool comes first because there may be
  // none yet.
  player->RunUntil([&] { return ball->_impactParticles.Pool() && ball->_impactParticles.Pool()->CountInPool() < 10; },
                   100);
  std::shared_ptr<PooledObjects> pool = ZindleGame::SpawnPools()->GetPool(ImpactParticleSpawner::PoolID);
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->CountInPool(), 9);
  Seconds(1.5f);
  EXPECT_EQ(pool->CountInPool(), 9);
  // 1.5 + 0.6 = 2.1 s after the contact, just past the two seconds a burst stays out.
  Seconds(0.6f);
  EXPECT_EQ(pool->CountInPool(), 10);
}

TEST_F(BounceTest, ASoftContactMakesNoBurst) {
  engine::Template burst("Burst", [](engine::GameObject&) {});
  ball->_impactParticles._prefab = &burst;
  ball->_impactParticles._minCollisionVelocityToSpawnParticle = 30.0f;
  VelocityAfterBounce();
  // Not even the pool exists: a contact under the threshold ends before anything is set up for
  // bursts.
  EXPECT_FALSE(ZindleGame::SpawnPools()->GetPool(ImpactParticleSpawner::PoolID));
}

}  // namespace
