// The collider visuals: spheres for spheres, two spheres and a cylinder for a capsule, made once.

#include "gameplay/debug/debug_visualize_colliders.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/mesh.h"
#include "platform/physics/physics.h"

namespace {

using namespace zindle;

// The runtime-load call is made before the player exists and again after it is gone, so no player
// of this fixture is alive while it runs.
class ColliderVisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    player = std::make_unique<engine::Player>();
  }
  void TearDown() override {
    player.reset();
    DomainReloadHandler::OnRuntimeLoad();
  }
  // Looks through direct children and picks them by name. They come back in child order, which the
  // capsule checks rely on: two spheres, then the cylinder.
  static std::vector<engine::Transform*> Visuals(engine::Transform* parent) {
    std::vector<engine::Transform*> out;
    for (int i = 0; i < parent->ChildCount(); ++i) {
      engine::Transform* child = parent->GetChild(i);
      if (child->GetGameObject()->Name() == DebugVisualizeColliders::kVisualName) out.push_back(child);
    }
    return out;
  }
  static std::string Shape(engine::Transform* t) {
    return t->GetGameObject()->GetComponent<engine::MeshFilter>()->sharedMesh()->Name();
  }
  std::unique_ptr<engine::Player> player;
};

TEST_F(ColliderVisTest, SpheresAndCapsulesGetTheirVisualsOnceAndOtherShapesNone) {
  engine::GameObject::Create("Visualiser")->AddComponent<DebugVisualizeColliders>();
  auto* sphere = engine::GameObject::Create("Ball")->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(0.3f);
  sphere->SetCenter(glm::vec3(0.0f, 1.0f, 0.0f));
  auto* capsule = engine::GameObject::Create("Figure")->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(3.0f);
  // Direction 2 is the z axis here, as the expected positions show. Half the height less the
  // radius, 1.5 - 0.5, puts the end spheres at z = 1 and z = -1.
  capsule->SetDirection(2);
  auto* box = engine::GameObject::Create("Wall")->AddComponent<engine::BoxCollider>();
  // The second frame gives the visualiser a chance to add its visuals again, which the size checks
  // would catch.
  player->RunFrames(2);

  const auto ball = Visuals(sphere->GetTransform());
  ASSERT_EQ(ball.size(), 1u) << "made once, however many frames";
  EXPECT_EQ(Shape(ball[0]), "Sphere");
  // The scale is the diameter, 2 * 0.3, and the collider's centre becomes the local position.
  EXPECT_EQ(ball[0]->localScale(), glm::vec3(0.6f));
  EXPECT_EQ(ball[0]->localPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(ball[0]->GetGameObject()->GetComponent<engine::Collider>(), nullptr);

  const auto figure = Visuals(capsule->GetTransform());
  ASSERT_EQ(figure.size(), 3u);
  EXPECT_EQ(Shape(figure[0]), "Sphere");
  EXPECT_EQ(figure[0]->localPosition(), glm::vec3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(figure[1]->localPosition(), glm::vec3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(figure[0]->localScale(), glm::vec3(1.0f));
  EXPECT_EQ(Shape(figure[2]), "Cylinder");
  // Across, the scale is the diameter of 1. Along the axis, 1 spans sphere centres 2 apart, which
  // fits a cylinder mesh two units tall.
  EXPECT_EQ(figure[2]->localScale(), glm::vec3(1.0f, 1.0f, 1.0f));
  // The cylinder's up lies along the capsule's axis.
  const glm::vec3 up = figure[2]->localRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  // Compared with a tolerance, since the vector has gone through a rotation.
  EXPECT_NEAR(glm::distance(up, glm::vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-5f);

  EXPECT_TRUE(Visuals(box->GetTransform()).empty());
  // A box gets no visual yet is still marked as handled.
  EXPECT_TRUE(engine::FindObjectOfType<DebugVisualizeColliders>()->IsVisualized(box));
}

}  // namespace
