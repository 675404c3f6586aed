// The physics of a stage: a floor, a goal trigger, a wall of boxes and a ball kicked into it; and
// turning bodies under scaled parents, the layer's step beside raw Bullet stepping the same bodies.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include <btBulletDynamicsCommon.h>

#include "bench_support.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace {

using engine::GameObject;

struct Stage {
  Stage() {
    engine::Physics::ResetSettings();
    player.SetManualDelta(engine::Player::kFixedDeltaTime);
    GameObject* ground = GameObject::Create("ground");
    ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    ground->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
    GameObject* goal = GameObject::Create("goal");
    goal->GetTransform()->SetPosition({0.0f, 1.0f, 20.0f});
    auto* trigger = goal->AddComponent<engine::BoxCollider>();
    trigger->SetSize({6.0f, 2.0f, 1.0f});
    trigger->SetIsTrigger(true);
    // A wall of 20 boxes, five wide and four high.
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 5; ++col) {
        GameObject* box = GameObject::Create("box");
        box->GetTransform()->SetPosition({static_cast<float>(col) - 2.0f, 0.5f + static_cast<float>(row), 10.0f});
        box->AddComponent<engine::BoxCollider>();
        boxes.push_back(box->AddComponent<engine::Rigidbody>());
        starts.push_back(box->GetTransform()->position());
      }
    }
    GameObject* b = GameObject::Create("ball");
    b->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    ball = b->AddComponent<engine::Rigidbody>();
    ball->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    Reset();
  }

  // What a stage reset does: everything back in place and the ball kicked again.
  void Reset() {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      boxes[i]->SetVelocity(glm::vec3(0.0f));
      boxes[i]->SetAngularVelocity(glm::vec3(0.0f));
      boxes[i]->GetTransform()->SetPositionAndRotation(starts[i], glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    ball->GetTransform()->SetPosition({0.5f, 0.25f, 0.0f});
    ball->SetVelocity({0.0f, 4.0f, 21.0f});
  }

  engine::Player player;
  std::vector<engine::Rigidbody*> boxes;
  std::vector<glm::vec3> starts;
  engine::Rigidbody* ball = nullptr;
};

// One frame of 0.02 s is one fixed step: the cost per fixed step, the frame's own work included.
void BM_PhysicsStageFixedStep(benchmark::State& state) {
  Stage stage;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 150 == 0) stage.Reset();
    stage.player.Step();
  }
  state.SetLabel("per fixed step, a shot every 3 s");
}
BENCHMARK(BM_PhysicsStageFixedStep);

// The miss check's ray along the ball's path, a frame at a time.
void BM_PhysicsStageRaycast(benchmark::State& state) {
  Stage stage;
  stage.player.RunFrames(20);
  engine::RaycastHit hit;
  for (auto _ : state) {
    const bool any = engine::Physics::Raycast({0.0f, 1.0f, 8.0f}, {0.0f, 0.0f, 1.0f}, hit, 3.0f,
                                              engine::Physics::DefaultRaycastLayers,
                                              engine::QueryTriggerInteraction::Collide);
    benchmark::DoNotOptimize(any);
  }
}
BENCHMARK(BM_PhysicsStageRaycast);

// A stage's set-up query over its whole volume.
void BM_PhysicsStageOverlapBox(benchmark::State& state) {
  Stage stage;
  std::vector<engine::Collider*> buffer(150);
  for (auto _ : state) {
    const int n = engine::Physics::OverlapBoxNonAlloc({0.0f, 2.0f, 10.0f}, {30.0f, 5.0f, 30.0f}, buffer);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PhysicsStageOverlapBox);

// Boxes standing on a floor, each under a parent of its own that is turned and scaled, and each
// spun about the vertical every step (as a stage's parts are under the stage's objects).
constexpr int kTurningBodies = 32;
constexpr float kTurningScale = 1.5f;
constexpr float kTurningBoxSize = 0.5f;
const glm::vec3 kSpin{0.0f, 3.0f, 0.0f};

glm::vec3 TurningSpot(int i) { return {static_cast<float>(i % 8) * 2.0f - 7.0f, 0.4f, static_cast<float>(i / 8) * 2.0f}; }

struct TurningStage {
  TurningStage() {
    engine::Physics::ResetSettings();
    player.SetManualDelta(engine::Player::kFixedDeltaTime);
    GameObject* ground = GameObject::Create("ground");
    ground->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
    for (int i = 0; i < kTurningBodies; ++i) {
      GameObject* holder = GameObject::Create("holder");
      holder->GetTransform()->SetLocalRotation(engine::Euler(0.0f, 10.0f * static_cast<float>(i), 0.0f));
      holder->GetTransform()->SetLocalScale(glm::vec3(kTurningScale));
      GameObject* box = GameObject::Create("box", holder->GetTransform());
      box->GetTransform()->SetPosition(TurningSpot(i));
      box->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(kTurningBoxSize));
      bodies.push_back(box->AddComponent<engine::Rigidbody>());
    }
  }
  void Step() {
    for (engine::Rigidbody* b : bodies) b->SetAngularVelocity(kSpin);
    player.Step();
  }

  engine::Player player;
  std::vector<engine::Rigidbody*> bodies;
};

// The same floor and boxes in Bullet alone: a box each (the layer's shapes) or a compound of one
// box each (what the layer built before), the same masses, damping and sleep thresholds, one fixed
// step a frame.
struct RawTurningStage {
  explicit RawTurningStage(bool compounds)
      : compounds(compounds), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    Add(btVector3(30.0f, 0.5f, 30.0f), btVector3(0.0f, -0.5f, 0.0f), 0.0f);
    for (int i = 0; i < kTurningBodies; ++i) {
      const glm::vec3 at = TurningSpot(i);
      bodies.push_back(Add(btVector3(1.0f, 1.0f, 1.0f) * (0.5f * kTurningBoxSize * kTurningScale),
                           btVector3(at.x, at.y, at.z), 1.0f));
    }
  }
  ~RawTurningStage() {
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
      world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
  }
  btRigidBody* Add(const btVector3& half, const btVector3& at, float mass) {
    auto box = std::make_unique<btBoxShape>(half);
    box->setMargin(std::min(0.04f, 0.2f * half.minAxis()));
    btCollisionShape* used = box.get();
    if (compounds) {
      auto compound = std::make_unique<btCompoundShape>(true, 1);
      compound->addChildShape(btTransform::getIdentity(), box.get());
      used = compound.get();
      shapes.push_back(std::move(compound));
    }
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f) box->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, used, inertia);
    info.m_startWorldTransform.setOrigin(at);
    auto body = std::make_unique<btRigidBody>(info);
    body->setSleepingThresholds(0.1f, 0.25f);
    body->setDamping(0.0f, 1.0f - std::exp(-0.05f));
    world.addRigidBody(body.get());
    btRigidBody* out = body.get();
    shapes.push_back(std::move(box));
    owned.push_back(std::move(body));
    return out;
  }
  void Step() {
    for (btRigidBody* b : bodies) {
      b->activate(true);
      b->setAngularVelocity(btVector3(kSpin.x, kSpin.y, kSpin.z));
    }
    world.stepSimulation(engine::Player::kFixedDeltaTime, 0, engine::Player::kFixedDeltaTime);
  }

  bool compounds;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> owned;
  std::vector<btRigidBody*> bodies;
};

// The layer's frame against Bullet's step of the same bodies, timed in turns within one run so
// that the machine's load weighs on all alike, in the thread's CPU time so that waiting for a core
// does not count.
double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// The contact points a world holds: the solver's work grows with them.
double ContactPoints(btCollisionWorld& world) {
  btDispatcher* dispatcher = world.getDispatcher();
  int points = 0;
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    points += dispatcher->getManifoldByIndexInternal(i)->getNumContacts();
  }
  return static_cast<double>(points);
}

void BM_PhysicsTurningUnderScaledParents(benchmark::State& state) {
  TurningStage stage;
  RawTurningStage raw(false);
  RawTurningStage rawCompounds(true);
  // Past the landing: what is timed is the steady turning.
  for (int i = 0; i < 50; ++i) {
    stage.Step();
    raw.Step();
    rawCompounds.Step();
  }
  const long long builtBefore = engine::Physics::RebuildCount();
  double layer = 0.0;
  double bullet = 0.0;
  double bulletCompounds = 0.0;
  long long steps = 0;
  double layerPoints = 0.0;
  double bulletPoints = 0.0;
  double bulletCompoundsPoints = 0.0;
  for (auto _ : state) {
    const double t0 = ThreadMicros();
    stage.Step();
    const double t1 = ThreadMicros();
    raw.Step();
    const double t2 = ThreadMicros();
    rawCompounds.Step();
    const double t3 = ThreadMicros();
    layer += t1 - t0;
    bullet += t2 - t1;
    bulletCompounds += t3 - t2;
    ++steps;
    layerPoints += ContactPoints(engine::detail::PhysicsWorld::Find()->Dynamics());
    bulletPoints += ContactPoints(raw.world);
    bulletCompoundsPoints += ContactPoints(rawCompounds.world);
  }
  const double n = static_cast<double>(steps);
  state.counters["layer_us"] = layer / n;
  state.counters["bullet_us"] = bullet / n;
  state.counters["bullet_compounds_us"] = bulletCompounds / n;
  state.counters["ratio"] = layer / bullet;
  // Contact points a step: bare boxes keep fewer than compounds, and the layer keeps the boxes'.
  state.counters["layer_points"] = layerPoints / n;
  state.counters["bullet_points"] = bulletPoints / n;
  state.counters["bullet_compounds_points"] = bulletCompoundsPoints / n;
  state.counters["rebuilds"] = static_cast<double>(engine::Physics::RebuildCount() - builtBefore);
  state.SetLabel(std::to_string(kTurningBodies) +
                 " turning bodies; time is the layer's frame and Bullet's steps (boxes, compounds) together");
}
BENCHMARK(BM_PhysicsTurningUnderScaledParents)->Unit(benchmark::kMicrosecond);
// Against raw Bullet with bare boxes, and with the compounds of one box the bodies once were.
ZINDLE_BENCH_AGAINST("BM_PhysicsTurningUnderScaledParents:layer_us",
                     "BM_PhysicsTurningUnderScaledParents:bullet_us", 1.2);
ZINDLE_BENCH_AGAINST("BM_PhysicsTurningUnderScaledParents:layer_us",
                     "BM_PhysicsTurningUnderScaledParents:bullet_compounds_us", 1.2);

}  // namespace
