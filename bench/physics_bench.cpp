// The physics of a stage: a floor, a goal trigger, a wall of boxes and a ball kicked into it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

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

}  // namespace
