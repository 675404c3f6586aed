// Obstacle kinds in level files: each builds its obstacle, a bad one refuses the file naming the
// place, and a bounce marker read from a file steers the ball.

#include "gameplay/obstacles/obstacle_kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/ball/ball_controller.h"
#include "gameplay/ball/goal.h"
#include "gameplay/camera/relay_collisions.h"
#include "gameplay/levels/level.h"
#include "gameplay/levels/level_loader.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/resources.h"
#include "platform/physics/physics.h"
#include "platform/serialization/serializer.h"

namespace {

using namespace zindle;
using ::testing::HasSubstr;

// Gives the tests a clean engine with the obstacle kinds registered, plus two helpers: Level wraps
// object text in a one-stage level file, and Instantiate takes such text through parsing and
// registration to live game objects.
class ObstacleKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    engine::Physics::ResetSettings();
    player = std::make_unique<engine::Player>();
    // One frame advances time by exactly one fixed physics step, so a given number of frames
    // simulates the same stretch of motion on every run.
    player->SetManualDelta(engine::Player::kFixedDeltaTime);
    // Has to come before any parsing, because the "$type" names in a level file are resolved
    // through registered types. TearDown resets that registry, so the registration is repeated for
    // each test.
    RegisterObstacleKinds();
    rubber.SetBounciness(1.0f);
  }
  void TearDown() override {
    // The player goes first, while the statics and the physics settings it ran with are still in
    // place.
    player.reset();
    DomainReloadHandler::OnRuntimeLoad();
    engine::json::TypeRegistry::Reset();
    engine::Physics::ResetSettings();
  }

  // The argument is the inside of a JSON array: objects separated by commas, without brackets.
  // They all land in Stages[0].Objects, which is the place the refusal tests look for.
  static std::string Level(const std::string& objects) {
    return R"({"guid": "obst-1", "name": "Obstacles", "Stages": [{"name": "Stage 1",
      "BoundingVolume": {"center": {"x": 0, "y": 0, "z": 0}, "size": {"x": 40, "y": 20, "z": 40}},
      "Objects": [)" +
           objects + "]}]}";
  }

  // Follows the path of a real level: the text is parsed, the data registered as a template, and
  // the template instantiated by its path. The data is shared and const, so nothing can alter it
  // between those steps. Text that does not parse throws before anything is registered.
  engine::GameObject* Instantiate(const std::string& text) {
    auto data = std::make_shared<const LevelData>(LevelLoader::ParseLevel(text, "obstacles.json"));
    return engine::Instantiate(LevelLoader::RegisterLevel(data, "obstacles.json").TemplatePath);
  }

  std::unique_ptr<engine::Player> player;
  // Colliders are given its address, so it is a fixture member and outlives the player that
  // TearDown releases.
  engine::PhysicMaterial rubber{"rubber"};
};

// One object of each kind, spread along x from -15 to 16 to keep them apart. The names are the
// lookup keys in the test below, and the unusual values (mass 3, height 1.2, force 7, tolerance
// 45) are there to be found again on the built components.
constexpr const char* kEveryKind = R"(
  {"$type": "StaticObstacle", "name": "kerb", "transform": {"position": {"x": -15, "y": 0.1, "z": 0}}, "Shape": {"Kind": "Box", "Size": {"x": 4, "y": 0.2, "z": 0.5}}},
  {"$type": "Obstacle", "name": "barrel", "transform": {"position": {"x": -10, "y": 0, "z": 0}}, "Mass": 3, "Shape": {"Kind": "Capsule", "Radius": 0.4, "Height": 1.2}},
  {"$type": "FallingWall", "name": "wall", "transform": {"position": {"x": -4, "y": 0, "z": 0}}, "Rows": 2, "Columns": 4, "DrivenBy": 2},
  {"$type": "Stack", "name": "boxes", "transform": {"position": {"x": 3, "y": 0, "z": 0}}, "Count": 3, "DrivenBy": 1},
  {"$type": "Figure", "name": "keeper", "transform": {"position": {"x": 8, "y": 0, "z": 0}}, "Height": 1.7, "RootMotion": true},
  {"$type": "Hydrant", "name": "hydrant", "transform": {"position": {"x": 12, "y": 0, "z": 0}}, "VerticalForceOnBreak": 7, "EnablePhysicsOnCollisionWithAnything": false},
  {"$type": "BounceMarker", "name": "ramp", "transform": {"position": {"x": 16, "y": 0, "z": 0}}, "Priority": 2, "BounceTowards": {"x": 3, "y": 0, "z": 9},
   "OverrideAngleTolerance": true, "AngleToleranceOverride": 45}
)";

TEST_F(ObstacleKindsTest, EveryKindReadFromALevelFileBuildsItsObstacle) {
  engine::GameObject* root = Instantiate(Level(kEveryKind));
  engine::Transform* stage = root->GetTransform()->Find("Stage 1");
  // The lookup lambda dereferences the stage, so the test has to stop here if it was not built.
  ASSERT_NE(stage, nullptr);
  auto object = [stage](const std::string& name) { return stage->Find(name)->GetGameObject(); };

  EXPECT_NE(object("kerb")->GetComponent<engine::BoxCollider>(), nullptr);
  // A static obstacle gets a collider but no rigidbody.
  EXPECT_EQ(object("kerb")->GetComponent<engine::Rigidbody>(), nullptr);

  auto* barrel = object("barrel")->GetComponent<Obstacle>();
  ASSERT_NE(barrel, nullptr);
  // The barrel's entry has no DrivenBy, so this checks the default.
  EXPECT_EQ(barrel->_drivenBy, ObstaclePhysicsState::AnimationOrKinematic);
  EXPECT_EQ(object("barrel")->GetComponent<engine::Rigidbody>()->mass(), 3.0f);
  EXPECT_EQ(object("barrel")->GetComponent<engine::CapsuleCollider>()->height(), 1.2f);

  auto* wall = object("wall")->GetComponent<Obstacle>();
  // 2 rows of 4 columns give 8 bricks, each with its own body.
  EXPECT_EQ(wall->_rigidbodies.size(), 8u);
  // The bricks carry the colliders while the Obstacle sits on their parent, so a brick needs a
  // relay that points back at it.
  EXPECT_EQ(object("wall")->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<RelayCollisions>()->Target(), wall);

  auto* stack = object("boxes")->GetComponent<Obstacle>();
  // DrivenBy 1 in the file means physics; the wall's 2 leaves its bodies kinematic, as seen after
  // the first frame below.
  EXPECT_EQ(stack->_drivenBy, ObstaclePhysicsState::Physics);
  // A Count of 3 builds six bodies, not three.
  EXPECT_EQ(stack->_rigidbodies.size(), 6u);

  auto* keeper = object("keeper")->GetComponent<Obstacle>();
  EXPECT_TRUE(keeper->_isNPC);
  ASSERT_NE(keeper->_animator.Get(), nullptr);

  auto* hydrant = object("hydrant")->GetComponent<HydrantObstacle>();
  ASSERT_NE(hydrant, nullptr);
  EXPECT_EQ(hydrant->VerticalForceOnBreak, 7.0f);
  EXPECT_FALSE(hydrant->_enablePhysicsOnCollisionWithAnything);
  EXPECT_NE(hydrant->WaterParticles.Get(), nullptr);

  auto* marker = object("ramp")->GetComponent<BounceChainHelper>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->Priority, 2);
  EXPECT_EQ(marker->GetAngleTolerance(), 45.0f);
  // The point is not an offset from the marker: the ramp stands at x 16, and adding the file's 3
  // would have given 19.
  EXPECT_EQ(marker->BounceTowards->position(), glm::vec3(3.0f, 0.0f, 9.0f));

  // Before the first frame each obstacle takes up its starting state and its snapshots.
  player->Step();
  EXPECT_TRUE(keeper->HasRootMotion());
  EXPECT_TRUE(keeper->_animator->Enabled());
  EXPECT_TRUE(wall->_rigidbodies[0]->isKinematic());
  EXPECT_FALSE(stack->_rigidbodies[0]->isKinematic());
  EXPECT_TRUE(wall->HasSavedState());
}

// One broken object: what names the test and its messages, object is the JSON put into the level,
// and detail is text the error has to contain.
struct BadKind {
  std::string what;
  std::string object;
  std::string detail;
};

class RefusedObstacleKind : public ObstacleKindsTest, public ::testing::WithParamInterface<BadKind> {};

TEST_P(RefusedObstacleKind, RefusesTheFileNamingThePlace) {
  const BadKind& bad = GetParam();
  // A sound object goes first so that the bad one has index 1. An error that merely named the
  // first object would then fail the check on the place.
  const std::string text = Level(R"({"$type": "StaticObstacle", "name": "fine"}, )" + bad.object);
  try {
    LevelLoader::ParseLevel(text, "levels/bad.json");
    // Reached only when parsing did not throw. FAIL also returns from the test, and an exception
    // of another type would escape this handler and be reported by the test framework.
    FAIL() << bad.what << ": was read";
  } catch (const LevelFileError& e) {
    EXPECT_EQ(e.File(), "levels/bad.json") << bad.what;
    EXPECT_THAT(e.Place(), HasSubstr("Stages[0].Objects[1]")) << bad.what;
    EXPECT_THAT(e.Detail(), HasSubstr(bad.detail)) << bad.what;
  }
}

// Each entry spoils one member of an otherwise acceptable object, and its last string is usually
// that member's name. The exception is the text given for a number, where the message has to say
// what was expected instead.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedObstacleKind,
    ::testing::Values(BadKind{"wall without rows", R"({"$type": "FallingWall", "Rows": 0})", "Rows"},
                      BadKind{"huge stack", R"({"$type": "Stack", "Count": 100000})", "Count"},
                      BadKind{"unknown state", R"({"$type": "Obstacle", "DrivenBy": 7})", "DrivenBy"},
                      BadKind{"weightless", R"({"$type": "Figure", "Mass": 0})", "Mass"},
                      BadKind{"unknown shape", R"({"$type": "Obstacle", "Shape": {"Kind": "Cone"}})", "Kind"},
                      BadKind{"flat box", R"({"$type": "StaticObstacle", "Shape": {"Size": {"x": 1, "y": 0, "z": 1}}})", "Size"},
                      BadKind{"text for a number", R"({"$type": "FallingWall", "Gap": "wide"})", "number"},
                      BadKind{"unknown member", R"({"$type": "Hydrant", "Pressure": 3})", "Pressure"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "wall without rows" becomes
      // "wall_without_rows". The results must also stay unique within the suite.
      std::string name = info.param.what;
      for (char& ch : name) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// The ball bounces off a wall; with a marker on it the bounce is sent towards the marker's point.
float SidewaysSpeedAfterBounce(engine::Player& player, engine::PhysicMaterial& rubber, bool withMarker) {
  engine::GameObject* wall = engine::GameObject::Create("wall");
  wall->GetTransform()->SetPosition(glm::vec3(0.0f, 1.0f, 5.0f));
  // The wall is 0.5 deep around z 5, so its near face is at 4.75 and a ball of radius 0.3 touches
  // it with its centre at 4.45.
  wall->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(6.0f, 2.0f, 0.5f));
  engine::GameObject* towards = engine::GameObject::Create("towards");
  // The target lies far off the ball's line of flight, so a steered bounce shows up as speed along
  // positive x. It is created in both runs, which then differ by the marker alone.
  towards->GetTransform()->SetPosition(glm::vec3(10.0f, 0.0f, 0.0f));
  if (withMarker) {
    auto* marker = wall->AddComponent<BounceChainHelper>();
    marker->BounceTowards = towards->GetTransform();
  }

  engine::GameObject* ball = engine::GameObject::Create("ball");
  // The ball stays inactive until its body, collider and controller are joined up, so it does not
  // start running with _rigidbody unset.
  ball->SetActive(false);
  ball->GetTransform()->SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
  auto* body = ball->AddComponent<engine::Rigidbody>();
  // Without gravity the ball keeps its height of 1 and meets the wall at mid-height.
  body->SetUseGravity(false);
  body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  auto* sphere = ball->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(0.3f);
  sphere->SetSharedMaterial(&rubber);
  auto* controller = ball->AddComponent<BallController>();
  controller->_rigidbody = body;
  ball->SetActive(true);
  body->SetVelocity(glm::vec3(0.0f, 0.0f, 12.0f));
  // At 12 units a second the ball needs about 0.37 seconds to reach the wall; the frames after
  // that let the bounce take effect.
  player.RunFrames(40);
  // The sideways speed means nothing unless the ball hit the wall and came back, so that is
  // checked before returning it.
  EXPECT_LT(body->velocity().z, 0.0f) << "it bounced";
  return body->velocity().x;
}

TEST_F(ObstacleKindsTest, ABounceMarkerSendsTheBallTowardsItsPoint) {
  // From the wall the target is 10 across and about 4.5 back, so most of a speed of 12 should
  // point sideways. A limit of 5 leaves room for losses in the bounce.
  EXPECT_GT(SidewaysSpeedAfterBounce(*player, rubber, true), 5.0f);
}

TEST_F(ObstacleKindsTest, WithoutAMarkerTheBallBouncesStraightBack) {
  // The ball flies straight at the wall, so sideways speed here is solver noise, and the tolerance
  // allows for a little of it.
  EXPECT_NEAR(SidewaysSpeedAfterBounce(*player, rubber, false), 0.0f, 0.5f);
}

}  // namespace
