// The cost of a frame against the number of bodies on a stage: walls of bricks, each brick a body
// of its own under its wall, the walls under a stage object that is turned, and a ball kicked at
// them every 3 s. The goal is a cost that grows no faster than the bricks, and under 1 ms with 128.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace {

using engine::GameObject;

constexpr int kBricksPerWall = 8;  // two rows of four

struct BrickStage {
  explicit BrickStage(int bricks) {
    engine::Physics::ResetSettings();
    player.SetManualDelta(engine::Player::kFixedDeltaTime);
    GameObject* stage = GameObject::Create("stage");
    stage->GetTransform()->SetLocalRotation(engine::Euler(0.0f, 15.0f, 0.0f));
    GameObject* ground = GameObject::Create("ground", stage->GetTransform());
    ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    ground->GetTransform()->SetLocalPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({80.0f, 1.0f, 80.0f});
    for (int w = 0; w * kBricksPerWall < bricks; ++w) {
      GameObject* wall = GameObject::Create("wall", stage->GetTransform());
      wall->GetTransform()->SetLocalPosition({static_cast<float>(w % 4) * 6.0f - 9.0f, 0.0f,
                                              10.0f + static_cast<float>(w / 4) * 4.0f});
      for (int i = 0; i < kBricksPerWall && w * kBricksPerWall + i < bricks; ++i) {
        GameObject* brick = GameObject::Create("brick", wall->GetTransform());
        brick->GetTransform()->SetLocalPosition({static_cast<float>(i % 4) - 1.5f, 0.25f + 0.5f * static_cast<float>(i / 4), 0.0f});
        brick->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 0.5f, 0.5f});
        bricks_.push_back(brick->AddComponent<engine::Rigidbody>());
        starts_.push_back(brick->GetTransform()->localPosition());
      }
    }
    GameObject* b = GameObject::Create("ball");
    b->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    ball_ = b->AddComponent<engine::Rigidbody>();
    ball_->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    Reset();
  }

  // What a stage reset does: every brick back in place and the ball kicked again.
  void Reset() {
    for (std::size_t i = 0; i < bricks_.size(); ++i) {
      bricks_[i]->SetVelocity(glm::vec3(0.0f));
      bricks_[i]->SetAngularVelocity(glm::vec3(0.0f));
      bricks_[i]->GetTransform()->SetLocalPosition(starts_[i]);
      bricks_[i]->GetTransform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    ball_->GetTransform()->SetPosition({0.5f, 0.25f, 0.0f});
    ball_->SetVelocity({(shot_ % 3 - 1) * 3.0f, 3.0f, 21.0f});
    ++shot_;
  }

  engine::Player player;
  std::vector<engine::Rigidbody*> bricks_;
  std::vector<glm::vec3> starts_;
  engine::Rigidbody* ball_ = nullptr;
  int shot_ = 0;
};

void BM_FrameWithBricks(benchmark::State& state) {
  BrickStage stage(static_cast<int>(state.range(0)));
  // The first frame builds every body; what is timed is the frames after.
  stage.player.Step();
  const long long builtBefore = engine::Physics::RebuildCount();
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 150 == 0) stage.Reset();
    stage.player.Step();
  }
  state.counters["rebuilds_per_frame"] =
      static_cast<double>(engine::Physics::RebuildCount() - builtBefore) / static_cast<double>(frame);
  state.SetLabel(std::to_string(state.range(0)) + " bricks, a shot every 3 s");
}
BENCHMARK(BM_FrameWithBricks)->Arg(0)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
