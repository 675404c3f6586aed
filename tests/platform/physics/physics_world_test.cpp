#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/physics/physics_test_support.h"

namespace physicstest {
namespace {

using engine::detail::ChildInfo;
using engine::detail::PhysicsWorld;
using ::testing::ElementsAre;

class Shapes : public PhysicsTest {
 protected:
  // "primitive" when the collider's shape is its Bullet object's own, "compound" when it is a
  // child of one.
  static std::string KindOf(const Collider* collider) {
    btDiscreteDynamicsWorld& world = PhysicsWorld::Find()->Dynamics();
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
      const btCollisionShape* shape = world.getCollisionObjectArray()[i]->getCollisionShape();
      if (const auto* compound = dynamic_cast<const btCompoundShape*>(shape)) {
        for (int k = 0; k < compound->getNumChildShapes(); ++k) {
          const auto* info = static_cast<const ChildInfo*>(compound->getChildShape(k)->getUserPointer());
          if (info != nullptr && info->collider == collider) return "compound";
        }
      } else if (const auto* info = static_cast<const ChildInfo*>(shape->getUserPointer());
                 info != nullptr && info->collider == collider) {
        return "primitive";
      }
    }
    return "missing";
  }
};

// Where the one collider of an object sits at the object's origin (a body's centre of mass moves
// to the collider), its shape stands alone; where it sits elsewhere, or shares the object, it is
// a compound's child.
TEST_F(Shapes, AnObjectOfOneColliderAtItsOriginUsesThePrimitiveShape) {
  GameObject* ball = Ball({0.0f, 2.0f, 0.0f});
  GameObject* figure = GameObject::Create("figure");
  figure->GetTransform()->SetPositionAndRotation({3.0f, 0.0f, 0.0f}, engine::Euler(0.0f, 30.0f, 0.0f));
  auto* capsule = figure->AddComponent<CapsuleCollider>();
  capsule->SetCenter({0.0f, 1.0f, 0.0f});
  figure->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* wall = Box({0.0f, 1.0f, 5.0f}, glm::vec3(1.0f), "wall", false);
  GameObject* ledge = Box({0.0f, 1.0f, -5.0f}, glm::vec3(1.0f), "ledge", false);
  ledge->GetComponent<BoxCollider>()->SetCenter({0.0f, 0.5f, 0.0f});
  GameObject* zone = Ball({-3.0f, 2.0f, 0.0f}, 0.5f, "zone");
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  GameObject* pair = Box({6.0f, 1.0f, 0.0f}, glm::vec3(1.0f), "pair", true);
  pair->AddComponent<SphereCollider>()->SetCenter({0.0f, 1.0f, 0.0f});
  GameObject* holder = Box({-6.0f, 1.0f, 0.0f}, glm::vec3(1.0f), "holder", true);
  GameObject* arm = GameObject::Create("arm", holder->GetTransform());
  arm->GetTransform()->SetLocalRotation(engine::Euler(0.0f, 0.0f, 45.0f));
  auto* armBox = arm->AddComponent<BoxCollider>();
  Steps(1);

  EXPECT_EQ(KindOf(ball->GetComponent<Collider>()), "primitive");
  EXPECT_EQ(KindOf(capsule), "primitive");
  EXPECT_EQ(KindOf(wall->GetComponent<Collider>()), "primitive");
  EXPECT_EQ(KindOf(ledge->GetComponent<Collider>()), "compound");
  EXPECT_EQ(KindOf(zone->GetComponent<Collider>()), "primitive");
  EXPECT_EQ(KindOf(pair->GetComponent<BoxCollider>()), "compound");
  EXPECT_EQ(KindOf(armBox), "compound");

  // The kind follows the colliders: the second one goes, the first stands alone again.
  engine::DestroyImmediate(pair->GetComponent<SphereCollider>());
  Steps(1);
  EXPECT_EQ(KindOf(pair->GetComponent<BoxCollider>()), "primitive");
}

// One run of a small stage, as the world sees it step by step.
struct Trace {
  std::vector<glm::vec3> positions;
  std::vector<glm::quat> rotations;
  std::vector<std::string> events;  // "step: self what other"
  long long rebuilds = 0;
  long long rebuildsBeforeTurning = 0;
};

class StandAloneShapes : public PhysicsTest {
 protected:
  // A ball kicked through a trigger into a kinematic figure, which falls once hit; a bouncy box
  // dropped on the ground; a body turning under a scaled parent.
  Trace Run(bool keepCompounds) {
    player_.reset();
    player_ = std::make_unique<engine::Player>();
    player_->SetManualDelta(engine::Player::kFixedDeltaTime);
    std::vector<Seen> seen;
    // The world comes with the first collider and builds it at the first step.
    GameObject* ground = Ground();
    PhysicsWorld::Find()->KeepCompounds(keepCompounds);
    Listen(ground, &seen);

    GameObject* gate = Box({0.0f, 1.0f, 2.0f}, {3.0f, 2.0f, 0.2f}, "gate", false);
    gate->GetComponent<Collider>()->SetIsTrigger(true);

    GameObject* figure = GameObject::Create("figure");
    figure->GetTransform()->SetPositionAndRotation({0.0f, 0.0f, 5.0f}, engine::Euler(0.0f, 20.0f, 0.0f));
    auto* capsule = figure->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    auto* figureBody = figure->AddComponent<Rigidbody>();
    figureBody->SetIsKinematic(true);
    ContactLog* hit = Listen(figure, &seen);
    hit->onEnter = [figureBody](const Collision&) { figureBody->SetIsKinematic(false); };

    GameObject* ball = Ball({0.0f, 1.2f, 0.0f}, 0.25f);
    auto* ballBody = ball->GetComponent<Rigidbody>();
    ballBody->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    ballBody->SetVelocity({0.0f, 0.5f, 14.0f});
    Listen(ball, &seen);

    engine::PhysicMaterial bouncy;
    bouncy.SetBounciness(0.8f);
    bouncy.SetDynamicFriction(0.2f);
    GameObject* crate = Box({4.0f, 2.0f, 0.0f}, glm::vec3(0.5f), "crate", true);
    crate->GetTransform()->SetRotation(engine::Euler(10.0f, 0.0f, 25.0f));
    crate->GetComponent<Collider>()->SetSharedMaterial(&bouncy);
    Listen(crate, &seen);

    GameObject* holder = GameObject::Create("holder");
    holder->GetTransform()->SetLocalRotation(engine::Euler(0.0f, 30.0f, 0.0f));
    holder->GetTransform()->SetLocalScale(glm::vec3(1.7f));
    GameObject* block = GameObject::Create("block", holder->GetTransform());
    block->GetTransform()->SetPosition({-4.0f, 0.6f, 0.0f});
    block->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
    auto* blockBody = block->AddComponent<Rigidbody>();
    Listen(block, &seen);

    Trace trace;
    const std::vector<GameObject*> moving{figure, ball, crate, block};
    for (int step = 0; step < 150; ++step) {
      if (step == 50) trace.rebuildsBeforeTurning = Physics::RebuildCount();
      if (step >= 50) blockBody->SetAngularVelocity({0.0f, 3.0f, 0.0f});
      const std::size_t before = seen.size();
      Steps(1);
      for (std::size_t i = before; i < seen.size(); ++i) {
        trace.events.push_back(std::to_string(step) + ": " + seen[i].Line());
      }
      for (GameObject* go : moving) {
        trace.positions.push_back(go->GetTransform()->position());
        trace.rotations.push_back(go->GetTransform()->rotation());
      }
    }
    trace.rebuilds = Physics::RebuildCount();
    player_.reset();
    return trace;
  }
};

// A stand-alone shape meets others by Bullet's own contact rule for its shape, where a compound's
// child had its contacts brought up to the step's poses before new ones were sought: the stage
// runs as it did with compounds of one child until the turning begins, and after it the two stay
// within a few centimetres, the stand-alone shapes without a contact the compounds did not have.
TEST_F(StandAloneShapes, AStageRunsAsItDidWithCompoundsOfOneChild) {
  const Trace compounds = Run(true);
  const Trace primitives = Run(false);

  ASSERT_FALSE(compounds.events.empty());
  auto before = [](const std::vector<std::string>& events, int step) {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (std::stoi(e) < step) out.push_back(e);
    }
    return out;
  };
  EXPECT_EQ(before(primitives.events, 50), before(compounds.events, 50));
  for (const auto& e : primitives.events) {
    EXPECT_NE(std::find(compounds.events.begin(), compounds.events.end(), e), compounds.events.end()) << e;
  }
  ASSERT_EQ(primitives.positions.size(), compounds.positions.size());
  for (std::size_t i = 0; i < compounds.positions.size(); ++i) {
    const std::size_t step = i / 4;
    if (step < 50) {
      ASSERT_NEAR(glm::length(primitives.positions[i] - compounds.positions[i]), 0.0f, 0.005f)
          << "step " << step << ", object " << i % 4;
    }
    ASSERT_NEAR(glm::length(primitives.positions[i] - compounds.positions[i]), 0.0f, 0.05f)
        << "step " << step << ", object " << i % 4;
    ASSERT_GT(std::abs(glm::dot(primitives.rotations[i], compounds.rotations[i])), 0.999f)
        << "step " << step << ", object " << i % 4;
  }
  EXPECT_EQ(primitives.rebuilds, compounds.rebuilds);
}

// What the stage does, so that the comparison above compares something.
TEST_F(StandAloneShapes, TheStageTouchesTriggersFallsBouncesAndTurnsWithoutRebuilding) {
  const Trace trace = Run(false);
  auto has = [&trace](const std::string& line) {
    for (const auto& e : trace.events) {
      if (e.find(line) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("ball trigger enter gate"));
  EXPECT_TRUE(has("ball trigger exit gate"));
  EXPECT_TRUE(has("figure enter ball"));
  EXPECT_TRUE(has("crate enter ground"));
  EXPECT_TRUE(has("block enter ground"));
  EXPECT_FALSE(has("block exit ground")) << "the turning block keeps its contact";
  EXPECT_TRUE(has("crate exit ground")) << "it bounced";
  // The figure, hit, tips over.
  const glm::quat figureEnd = trace.rotations[trace.rotations.size() - 4];
  EXPECT_LT(std::abs(glm::dot(figureEnd, engine::Euler(0.0f, 20.0f, 0.0f))), 0.99f);
  EXPECT_EQ(trace.rebuilds, trace.rebuildsBeforeTurning);
}

// Rays and box queries meet a stand-alone shape where they met the compound of one child: a ray
// that passes within the broadphase's margin of a ball misses it, one that enters it hits at the
// same point, and a box finds the same colliders.
TEST_F(Shapes, QueriesAnswerAsTheyDidWithCompoundsOfOneChild) {
  struct Answers {
    std::vector<std::string> lines;
  };
  auto ask = [this](bool keepCompounds) {
    player_.reset();
    player_ = std::make_unique<engine::Player>();
    player_->SetManualDelta(engine::Player::kFixedDeltaTime);
    // The world comes with the first collider and builds it at the first step.
    Ground();
    PhysicsWorld::Find()->KeepCompounds(keepCompounds);
    Ball({0.0f, 1.0f, 0.0f}, 0.5f, "ball");
    GameObject* crate = Box({3.0f, 0.5f, 0.0f}, glm::vec3(1.0f), "crate", false);
    crate->GetTransform()->SetRotation(engine::Euler(0.0f, 35.0f, 0.0f));
    Steps(1);
    Answers out;
    struct Ray {
      glm::vec3 from;
      glm::vec3 direction;
    };
    // Past the ball's top by 5 mm, into it, along the crate's side and into it at a slant.
    for (const Ray& r : {Ray{{-3.0f, 1.505f, 0.0f}, {1.0f, 0.0f, 0.0f}}, Ray{{-3.0f, 1.3f, 0.1f}, {1.0f, 0.0f, 0.0f}},
                         Ray{{3.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, Ray{{6.0f, 0.5f, 2.0f}, {-1.0f, 0.0f, -0.7f}}}) {
      engine::RaycastHit hit;
      if (Physics::Raycast(r.from, r.direction, hit, 20.0f)) {
        const glm::vec3 p = hit.point();
        out.lines.push_back(hit.collider()->GetGameObject()->Name() + " " + std::to_string(p.x) + " " +
                            std::to_string(p.y) + " " + std::to_string(p.z) + " " + std::to_string(hit.distance()));
      } else {
        out.lines.push_back("nothing");
      }
    }
    for (const glm::vec3& centre : {glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(1.8f, 0.5f, 0.0f), glm::vec3(0.0f, 2.0f, 0.0f)}) {
      std::string line = "box:";
      for (Collider* c : Physics::OverlapBox(centre, glm::vec3(0.6f))) line += " " + c->GetGameObject()->Name();
      out.lines.push_back(line);
    }
    player_.reset();
    return out;
  };
  const Answers compounds = ask(true);
  const Answers primitives = ask(false);
  EXPECT_EQ(primitives.lines, compounds.lines);
  ASSERT_EQ(primitives.lines.size(), 7u);
  EXPECT_EQ(primitives.lines[0], "nothing");
  EXPECT_EQ(primitives.lines[1].rfind("ball ", 0), 0u) << primitives.lines[1];
  EXPECT_EQ(primitives.lines[2].rfind("crate ", 0), 0u) << primitives.lines[2];
  EXPECT_EQ(primitives.lines[4], "box: ball");
  EXPECT_EQ(primitives.lines[5], "box: ground crate");
  EXPECT_EQ(primitives.lines[6], "box: ball");
}

}  // namespace
}  // namespace physicstest
