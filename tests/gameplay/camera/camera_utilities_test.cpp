// The camera keepers, the transform followers, the collision relay, the mesh copying tool and the
// gradient image.

#include "gameplay/camera/camera_utilities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/camera/relay_collisions.h"
#include "gameplay/camera/skinned_mesh_fixer.h"
#include "gameplay/camera/smooth_gradient.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/mesh.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/canvas.h"
#include "platform/physics/physics.h"

namespace {

using testing::ElementsAre;
using zindle::BaseCameraPreserveMinAspect;

// Builds small scenes around single components and checks the transforms, lenses, meshes and
// colours they leave behind. Components that act on waking are set up while their object is
// inactive and then activated; those that act per frame are driven by stepping the player; the
// mesh tool and the gradient are called directly. The field-of-view conversions are static, so
// their test needs neither the fixture nor a player. The screen resolution is global, which is why
// it is reset after a fixture test.
class CameraTest : public testing::Test {
 protected:
  void SetUp() override { zindle::DomainReloadHandler::OnRuntimeLoad(); }
  void TearDown() override { engine::Screen::Reset(); }

  static void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
  }

  // Constructed with the fixture, so it exists before SetUp runs and outlives TearDown.
  engine::Player player_;
};

// ---- field of view ----

TEST(FieldOfView, ConversionsBetweenHorizontalAndVertical) {
  struct Case {
    bool horizontalToVertical;
    float fov;
    float aspect;
    float expected;
  };
  // The tangents of the half angles are related by the aspect. 90 degrees across at aspect 0.5
  // gives tan(45) / 0.5 = 2, and twice the arctangent of 2 is 126.87. The other way, tan(22.5) *
  // 0.5625 = 0.233 gives 26.23. At aspect 1 both angles are equal.
  const Case cases[] = {
      {true, 90.0f, 1.0f, 90.0f},
      {true, 90.0f, 0.5f, 126.8699f},
      {false, 45.0f, 0.5625f, 26.2310f},
      {false, 90.0f, 1.0f, 90.0f},
  };
  for (const Case& c : cases) {
    const float got = c.horizontalToVertical ? BaseCameraPreserveMinAspect::HorizontalToVerticalFOV(c.fov, c.aspect)
                                             : BaseCameraPreserveMinAspect::VerticalToHorizontalFOV(c.fov, c.aspect);
    EXPECT_NEAR(got, c.expected, 1e-3f) << c.fov << " at " << c.aspect;
  }
  // Round trip.
  const float h = BaseCameraPreserveMinAspect::VerticalToHorizontalFOV(60.0f, 0.45f);
  EXPECT_NEAR(BaseCameraPreserveMinAspect::HorizontalToVerticalFOV(h, 0.45f), 60.0f, 1e-3f);
}

TEST_F(CameraTest, NarrowScreensKeepTheHorizontalFieldOfView) {
  struct Case {
    int width;
    int height;
    float expected;
  };
  // The first case shows that the exact target aspect counts as wide enough: converting 30 degrees
  // at 0.5625 would give about 50.9, not 45. Only the third, 1080 / 2400 = 0.45, is narrower than
  // the target, so there the vertical angle is derived from the horizontal one.
  const Case cases[] = {
      {1080, 1920, 45.0f},  // exactly the target aspect
      {1440, 1920, 45.0f},  // wider
      {1080, 2400, BaseCameraPreserveMinAspect::HorizontalToVerticalFOV(30.0f, 0.45f)},
  };
  for (const Case& c : cases) {
    engine::Screen::SetResolution(c.width, c.height);
    engine::GameObject* go = engine::GameObject::Create("cam");
    auto* virtualCamera = go->AddComponent<zindle::VirtualCamera>();
    // Inactive before the keeper is added, so that it does not wake until its camera and targets
    // are set.
    go->SetActive(false);
    auto* keeper = go->AddComponent<zindle::VirtualCameraPreserveMinAspect>();
    keeper->TargetAspect = 0.5625f;
    keeper->TargetHorizontalFOV = 30.0f;
    keeper->Camera = virtualCamera;
    go->SetActive(true);  // wakes: applied once
    EXPECT_NEAR(virtualCamera->Lens.FieldOfView, c.expected, 1e-4f) << c.width << "x" << c.height;
  }
  // Guards the third case against a trivial pass: tan(15) / 0.45 = 0.595, so the vertical angle
  // comes to about 61.5 degrees and really differs from the 45 of the wider screens.
  EXPECT_GT(BaseCameraPreserveMinAspect::HorizontalToVerticalFOV(30.0f, 0.45f), 45.0f);
}

TEST_F(CameraTest, TheDefaultHorizontalFieldOfViewMeetsTheVerticalOneAtTheTargetAspect) {
  engine::GameObject* go = engine::GameObject::Create("cam");
  auto* virtualCamera = go->AddComponent<zindle::VirtualCamera>();
  go->SetActive(false);
  auto* keeper = go->AddComponent<zindle::VirtualCameraPreserveMinAspect>();
  keeper->Camera = virtualCamera;
  // This is 45 degrees vertical converted at aspect 0.5625. With that value the two branches agree
  // at the target aspect, and the view does not jump when a screen crosses it.
  EXPECT_NEAR(keeper->TargetHorizontalFOV, 26.2310f, 1e-3f);
  // At 1080 / 1921 the narrow branch applies, and it gives about 45.02 degrees, within the
  // tolerance below. An unrelated default such as 30 would give about 51 here.
  engine::Screen::SetResolution(1080, 1921);  // a hair narrower than 9:16
  go->SetActive(true);
  EXPECT_NEAR(virtualCamera->Lens.FieldOfView, 45.0f, 0.05f);
}

TEST_F(CameraTest, TheOrthographicSizeKeepsTheReferenceWidth) {
  struct Case {
    int width;
    int height;
    float expected;
  };
  // The half width to keep is 3.6 * 16 / 9 = 6.4. Screens wider than the target stay at 3.6 and
  // simply show more at the sides; narrower ones get 6.4 divided by their aspect, so 720x1280
  // gives 6.4 / 0.5625 = 11.38.
  const Case cases[] = {
      {1280, 720, 3.6f},
      {2560, 1080, 3.6f},
      {1024, 768, 4.8f},  // 4:3: 1.7778 * 3.6 / 1.3333
      {720, 1280, 3.6f * (16.0f / 9.0f) * (16.0f / 9.0f)},
  };
  for (const Case& c : cases) {
    engine::Screen::SetResolution(c.width, c.height);
    engine::GameObject* go = engine::GameObject::Create("ortho");
    go->SetActive(false);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // The keeper is not handed a camera; the size is expected to change on the one that shares its
    // object.
    auto* keeper = go->AddComponent<zindle::CameraRetainAspect>();
    go->SetActive(true);
    EXPECT_NEAR(keeper->TargetAspect, 1280.0f / 720.0f, 1e-6f);
    EXPECT_NEAR(camera->orthographicSize(), c.expected, 1e-4f) << c.width << "x" << c.height;
  }
}

// ---- followers ----

TEST_F(CameraTest, FollowCopiesThePositionOnly) {
  engine::Transform* leader = engine::GameObject::Create("leader")->GetTransform();
  engine::GameObject* go = engine::GameObject::Create("shadow");
  // A turn and a scale that differ from the leader's, so that copying either of them by mistake
  // would show.
  go->GetTransform()->SetRotation(engine::Euler(0.0f, 30.0f, 0.0f));
  go->GetTransform()->SetLocalScale(glm::vec3(2.0f));
  auto* follow = go->AddComponent<zindle::Follow>();
  player_.Step();  // nothing to follow
  ExpectNear(go->GetTransform()->position(), glm::vec3(0.0f));

  follow->TransformToFollow = leader;
  leader->SetPositionAndRotation({3.0f, 1.0f, -2.0f}, engine::Euler(0.0f, 90.0f, 0.0f));
  player_.Step();
  ExpectNear(go->GetTransform()->position(), {3.0f, 1.0f, -2.0f});
  EXPECT_NEAR(go->GetTransform()->eulerAngles().y, 30.0f, 1e-3f);
  EXPECT_EQ(go->GetTransform()->localScale(), glm::vec3(2.0f));
}

TEST_F(CameraTest, FreezeRotationHoldsTheWorldRotationUnderATurningParent) {
  engine::GameObject* parent = engine::GameObject::Create("parent");
  engine::GameObject* child = engine::GameObject::Create("child", parent->GetTransform());
  child->AddComponent<zindle::FreezeRotation>();
  // Only the parent turns. A plain child would inherit this rotation, so an unturned child after
  // the step is the component's work.
  parent->GetTransform()->SetRotation(engine::Euler(20.0f, 70.0f, 5.0f));
  player_.Step();
  const glm::quat q = child->GetTransform()->rotation();
  // A quaternion and its negative are the same rotation, so the identity may come out with w at 1
  // or at -1.
  EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-5f);
}

TEST_F(CameraTest, RotateTowardsCameraPointsForwardAtTheMainCamera) {
  engine::GameObject* figure = engine::GameObject::Create("bubble");
  figure->GetTransform()->SetPosition({0.0f, 1.0f, 0.0f});
  figure->AddComponent<zindle::RotateTowardsCamera>();
  player_.Step();  // no main camera: nothing
  EXPECT_NEAR(std::abs(figure->GetTransform()->rotation().w), 1.0f, 1e-6f);

  engine::GameObject* cam = engine::GameObject::Create("camera");
  // No camera is assigned to the component; the tag is what makes this one the main camera.
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  struct Case {
    glm::vec3 at;
  };
  // The last two places are straight above and straight below the figure, where the view direction
  // is parallel to the up axis and a look rotation has no natural sideways axis to start from.
  for (const Case& c : {Case{{5.0f, 1.0f, 0.0f}}, Case{{-3.0f, 4.0f, -4.0f}}, Case{{0.0f, 9.0f, 0.0f}},
                        Case{{0.0f, -9.0f, 0.0f}}}) {
    cam->GetTransform()->SetPosition(c.at);
    player_.Step();
    // The figure stands at height 1, so the camera at (0, 9, 0) lies in direction (0, 1, 0) and
    // not along its own position vector.
    const glm::vec3 towards = glm::normalize(c.at - glm::vec3(0.0f, 1.0f, 0.0f));
    ExpectNear(figure->GetTransform()->forward(), towards);
    // Looking straight up or down leaves roll without a meaning, so the level sideways axis is
    // demanded only of the other places.
    if (std::abs(towards.y) < 0.99f) {
      EXPECT_NEAR(figure->GetTransform()->right().y, 0.0f, 1e-5f);  // no roll
    }
  }
}

// ---- the collision relay ----

// Hears what reaches it, as an obstacle would.
class Receiver : public engine::Behaviour {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override { heard.push_back(collision.gameObject()->Name()); }
  std::vector<std::string> heard;
};

TEST_F(CameraTest, ARelayHandsCollisionsToItsTargetWhileTheTargetIsActive) {
  // One frame lasts one fixed step, so the frame counts below are physics steps as well.
  player_.SetManualDelta(engine::Player::kFixedDeltaTime);
  engine::GameObject* obstacle = engine::GameObject::Create("obstacle");
  // Fifty units from where the balls fall, so whatever the receiver hears must have come through
  // the relay.
  obstacle->GetTransform()->SetPosition({50.0f, 0.0f, 0.0f});
  auto* receiver = obstacle->AddComponent<Receiver>();

  engine::GameObject* part = engine::GameObject::Create("part");
  part->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 0.5f, 2.0f});
  auto* relay = part->AddComponent<zindle::RelayCollisions>();

  // Lets one ball fall on the part and removes it again. The ball's underside starts at 0.75 and
  // the part's top is at 0.25, so it falls half a unit, and the 40 frames leave time for that.
  auto drop = [&](const char* name) {
    engine::GameObject* ball = engine::GameObject::Create(name);
    ball->GetTransform()->SetPosition({0.0f, 1.0f, 0.0f});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    ball->AddComponent<engine::Rigidbody>();
    player_.RunFrames(40);
    engine::Destroy(ball);
    // One more frame after Destroy, so that this ball is out of the way before the next one drops.
    player_.Step();
  };

  drop("no target");
  EXPECT_TRUE(receiver->heard.empty());
  relay->_target = receiver;
  EXPECT_EQ(relay->Target(), receiver);
  drop("ball");
  // The relayed collision names the ball and not the part: the receiver sees the hit as if it had
  // been struck itself.
  EXPECT_THAT(receiver->heard, ElementsAre("ball"));
  obstacle->SetActive(false);
  drop("while inactive");
  // The list still holds the one name from before, so the third hit was dropped.
  EXPECT_THAT(receiver->heard, ElementsAre("ball"));
}

// ---- the mesh copying tool ----

TEST_F(CameraTest, TheFixerPairsRenderersByOrderAndBonesByName) {
  auto* mesh = engine::Resources::RegisterAsset("body", std::make_unique<engine::Mesh>());
  auto* prop = engine::Resources::RegisterAsset("hat", std::make_unique<engine::Mesh>());
  auto* shader = engine::Resources::RegisterAsset("Lit", std::make_unique<engine::Shader>("Lit"));
  auto* skin = engine::Resources::RegisterAsset("skin", std::make_unique<engine::Material>(shader));

  // The source model: a skinned body bound to hips/spine/tail, a hat, and a shadow quad.
  engine::GameObject* source = engine::GameObject::Create("source");
  engine::GameObject* hips = engine::GameObject::Create("hips", source->GetTransform());
  engine::GameObject* spine = engine::GameObject::Create("spine", hips->GetTransform());
  engine::GameObject* tail = engine::GameObject::Create("tail", hips->GetTransform());
  auto* body = engine::GameObject::Create("body", source->GetTransform())->AddComponent<engine::SkinnedMeshRenderer>();
  body->SetSharedMesh(mesh);
  body->SetSharedMaterials({skin});
  // The order of this list matters, because a skinned mesh refers to its bones by index; the rig's
  // list must come out in the same order.
  body->SetBones({hips->GetTransform(), spine->GetTransform(), tail->GetTransform()});
  engine::GameObject* shadow = engine::GameObject::Create("Drop_SHADOW", source->GetTransform());
  shadow->AddComponent<engine::MeshFilter>();
  shadow->AddComponent<engine::MeshRenderer>();
  engine::GameObject* hat = engine::GameObject::Create("hat", source->GetTransform());
  hat->GetTransform()->SetLocalPosition({0.0f, 1.8f, 0.1f});
  hat->AddComponent<engine::MeshFilter>()->SetSharedMesh(prop);
  hat->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({skin});

  // The target rig: the same bones but no tail, one of them inactive; a shadow of its own first.
  engine::GameObject* rig = engine::GameObject::Create("rig");
  auto* fixer = rig->AddComponent<zindle::SkinnedMeshFixer>();
  engine::GameObject* rigHips = engine::GameObject::Create("hips", rig->GetTransform());
  engine::GameObject* rigSpine = engine::GameObject::Create("spine", rigHips->GetTransform());
  // Inactive on purpose: the search for bones must reach inactive objects too, or the second slot
  // below would be null.
  rigSpine->SetActive(false);
  auto* rigBody = engine::GameObject::Create("body", rig->GetTransform())->AddComponent<engine::SkinnedMeshRenderer>();
  engine::GameObject* rigShadow = engine::GameObject::Create("shadow", rig->GetTransform());
  rigShadow->AddComponent<engine::MeshFilter>();
  rigShadow->AddComponent<engine::MeshRenderer>();
  // Named differently from the source's hat, so matching renderers by name would miss it; its
  // place in the order is what pairs the two.
  engine::GameObject* rigHat = engine::GameObject::Create("cap", rig->GetTransform());
  auto* rigHatFilter = rigHat->AddComponent<engine::MeshFilter>();
  auto* rigHatRenderer = rigHat->AddComponent<engine::MeshRenderer>();

  fixer->Source = source;
  fixer->Apply();

  EXPECT_EQ(rigBody->sharedMesh(), mesh);
  EXPECT_THAT(rigBody->sharedMaterials(), ElementsAre(skin));
  // The rig has no tail, so that slot stays null. The list keeps its three entries, one for each
  // index the mesh may use.
  EXPECT_THAT(rigBody->bones(), ElementsAre(rigHips->GetTransform(), rigSpine->GetTransform(), nullptr));
  // The shadows took no part: the hat went to the cap.
  EXPECT_EQ(rigHatFilter->sharedMesh(), prop);
  EXPECT_THAT(rigHatRenderer->sharedMaterials(), ElementsAre(skin));
  // The local position is carried over along with the mesh and materials, so the hat sits on the
  // rig as it did on the source.
  ExpectNear(rigHat->GetTransform()->localPosition(), {0.0f, 1.8f, 0.1f});
  EXPECT_EQ(rigShadow->GetComponent<engine::MeshRenderer>()->materialCount(), 0);
}

// ---- the gradient image ----

TEST_F(CameraTest, TheGradientIsBlackAtTheBottomAndFadesOutAtTheTop) {
  engine::GameObject* canvas = engine::GameObject::Create("canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* go = engine::GameObject::Create("fade", canvas->GetTransform());
  auto* gradient = go->AddComponent<zindle::SmoothGradient>();
  gradient->rectTransform()->SetSizeDelta({200.0f, 100.0f});
  gradient->SetColor({1.0f, 0.5f, 1.0f, 1.0f});

  // Left, bottom, right, top around a centred pivot: half of 200 and half of 100 on either side of
  // zero.
  EXPECT_EQ(gradient->GetDrawingDimensions(false), glm::vec4(-100.0f, -50.0f, 100.0f, 50.0f));
  const std::vector<zindle::UIVertex> mesh = gradient->PopulateMesh();
  ASSERT_EQ(mesh.size(), 4u);
  // Bottom corners opaque black, top corners transparent, whatever the image's own colour.
  EXPECT_EQ(mesh[0].color, glm::u8vec4(0, 0, 0, 255));
  // The quad's corners start and end at the bottom, so vertices 1 and 2 are the top pair.
  EXPECT_EQ(mesh[1].color, glm::u8vec4(0, 0, 0, 0));
  EXPECT_EQ(mesh[2].color, glm::u8vec4(0, 0, 0, 0));
  EXPECT_EQ(mesh[3].color, glm::u8vec4(0, 0, 0, 255));

  // Four distinct corners, and a vertex in the middle gets the mean of the four, times its colour.
  gradient->BottomLeftColor = {255, 0, 0, 255};
  gradient->BottomRightColor = {0, 255, 0, 255};
  gradient->TopLeftColor = {0, 0, 255, 255};
  gradient->TopRightColor = {255, 255, 255, 0};
  // Each vertex is coloured by its position inside the rectangle. White vertices show the gradient
  // unchanged, since the gradient is multiplied into the colour already there.
  std::vector<zindle::UIVertex> vertices{{{-100.0f, -50.0f, 0.0f}, {255, 255, 255, 255}},
                                         {{100.0f, 50.0f, 0.0f}, {255, 255, 255, 255}},
                                         {{0.0f, 0.0f, 0.0f}, {255, 128, 255, 255}},
                                         {{500.0f, -500.0f, 0.0f}, {255, 255, 255, 255}}};
  // Rewrites the vertices in place. For the middle one, red is (1 + 0 + 0 + 1) / 4 = 0.5, and
  // 127.5 is rounded to 128 rather than cut to 127; alpha is (1 + 1 + 1 + 0) / 4 = 0.75, which
  // gives 191.
  gradient->ApplyGradient(vertices);
  EXPECT_EQ(vertices[0].color, glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(vertices[1].color, glm::u8vec4(255, 255, 255, 0));
  // Middle: (0.5, 0.5, 0.5, 0.75), green times 128/255.
  EXPECT_EQ(vertices[2].color, glm::u8vec4(128, 64, 128, 191));
  // Outside the rectangle it is clamped to the nearest corner (bottom right).
  EXPECT_EQ(vertices[3].color, glm::u8vec4(0, 255, 0, 255));
}

}  // namespace
