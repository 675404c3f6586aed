// The camera's conversions between world, viewport and screen, and how cameras are found.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/rect.h"
#include "platform/engine/rendering/camera.h"
#include "tests/platform/engine/engine_test_support.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Rect;
using engine::Screen;

// Comparing each axis separately makes a failure name the axis that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  enginetest::FreshDevice fresh;
  engine::Player player;

  // The angles are in degrees. With no arguments the camera sits at the origin and looks along +Z.
  Camera* MakeCamera(glm::vec3 position = glm::vec3(0.0f), glm::vec3 euler = glm::vec3(0.0f),
                     const std::string& name = "Camera") {
    auto* camera = GameObject::Create(name)->AddComponent<Camera>();
    camera->GetTransform()->SetPositionAndRotation(position, engine::Euler(euler));
    return camera;
  }
};

struct RoundTripCase {
  std::string name;
  bool orthographic;
  Rect viewport;
  glm::vec3 position, euler;
};

// Every case runs each conversion with its inverse, so an error shared by both directions would
// pass here. The framing tests below pin the absolute values.
TEST_F(CameraTest, WorldScreenAndViewportPointsComeBackWhereTheyStarted) {
  const std::vector<RoundTripCase> cases = {
      {"perspective, whole screen, at the origin", false, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}},
      {"perspective, right half, turned and moved", false, {0.5f, 0, 0.5f, 1}, {3, -2, 5}, {20, 35, 10}},
      {"perspective, a small window", false, {0.1f, 0.2f, 0.3f, 0.4f}, {-1, 4, 2}, {-30, 200, 0}},
      {"orthographic, whole screen", true, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}},
      {"orthographic, a small window, turned", true, {0.1f, 0.2f, 0.3f, 0.4f}, {3, -2, 5}, {20, 35, 10}},
  };
  // Offsets in front of the camera, in its own axes.
  const std::vector<glm::vec3> offsets = {{0, 0, 10}, {1.5f, -2, 7}, {-4, 3, 25}, {0.2f, 0.1f, 0.5f}};
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* camera = MakeCamera(c.position, c.euler);
    camera->SetOrthographic(c.orthographic);
    camera->SetRect(c.viewport);
    for (const glm::vec3& offset : offsets) {
      // The offset is in the camera's own axes, so its z is the depth that the screen point must
      // report, however the camera is turned.
      const glm::vec3 world = camera->GetTransform()->TransformPoint(offset);
      const glm::vec3 screen = camera->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.z, offset.z, 1e-3f) << "z is the depth in front of the camera";
      ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
      const glm::vec3 viewport = camera->WorldToViewportPoint(world);
      ExpectNear(camera->ViewportToWorldPoint(viewport), world, 1e-3f);
      ExpectNear(camera->ViewportToScreenPoint(viewport), screen, 1e-2f);
      ExpectNear(camera->ScreenToViewportPoint(screen), viewport, 1e-5f);
      const engine::Ray ray = camera->ScreenPointToRay(screen);
      // The dot product gives the distance along the ray of the point nearest to the world point.
      // That point matches the world point only if the ray passes through it.
      const float along = glm::dot(world - ray.origin, ray.direction);
      ExpectNear(ray.GetPoint(along), world, 1e-3f);
    }
    // The camera is destroyed at once so that cameras from earlier cases do not pile up in the
    // scene.
    engine::DestroyImmediate(camera->GetGameObject());
  }
}

// At 90 degrees the half height of the view equals the depth, so the expected edges can be read
// off directly. The screen is 1080 by 1920, with y growing upwards.
TEST_F(CameraTest, APerspectiveCameraFramesItsFieldOfView) {
  Camera* camera = MakeCamera();
  camera->SetFieldOfView(90.0f);
  const float aspect = 1080.0f / 1920.0f;
  EXPECT_FLOAT_EQ(camera->aspect(), aspect);
  ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {540, 960, 5}, 1e-2f);
  // 45 degrees up is the top edge.
  ExpectNear(camera->WorldToScreenPoint({0, 5, 5}), {540, 1920, 5}, 1e-2f);
  // At depth 5 the half width is 5 x 0.5625 = 2.8125, so this point lies on the left edge, at x 0.
  ExpectNear(camera->WorldToScreenPoint({-5 * aspect, 0, 5}), {0, 960, 5}, 1e-2f);
  // Half of the way from the centre to an edge is a quarter of the viewport, which gives 0.5 +
  // 0.25 across and 0.5 - 0.25 up.
  ExpectNear(camera->WorldToViewportPoint({2.5f * aspect, -2.5f, 5}), {0.75f, 0.25f, 5}, 1e-5f);
  // The top right corner at depth 2 lies 2 up and 2 x 0.5625 = 1.125 to the right.
  ExpectNear(camera->ScreenToWorldPoint({1080, 1920, 2}), {2 * aspect, 2, 2}, 1e-4f);

  // Turned to look along +X, the same framing follows the camera.
  camera->GetTransform()->SetRotation(engine::Euler(0, 90, 0));
  ExpectNear(camera->WorldToScreenPoint({5, 5, 0}), {540, 1920, 5}, 1e-2f);
}

TEST_F(CameraTest, AnOrthographicCameraFramesItsSize) {
  Camera* camera = MakeCamera({1, 2, -10});
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5.0f);
  const float halfWidth = 5.0f * 1080.0f / 1920.0f;
  // The size is half the visible height, so from a camera at y 2 the top edge is at y 7. The depth
  // is 3 - (-10) = 13.
  ExpectNear(camera->WorldToScreenPoint({1, 7, 3}), {540, 1920, 13}, 1e-2f);
  // Depth does not shrink anything.
  ExpectNear(camera->WorldToScreenPoint({1 + halfWidth, 2, 40}), {1080, 960, 50}, 1e-2f);
  const engine::Ray ray = camera->ScreenPointToRay({0, 0, 0});
  ExpectNear(ray.direction, {0, 0, 1}, 1e-5f);
  // Orthographic rays are parallel, so the pixel moves the origin and not the direction. The
  // bottom left pixel starts at x 1 - 2.8125 and y 2 - 5, on the near plane.
  ExpectNear(ray.origin, {1 - halfWidth, -3, -10 + camera->nearClipPlane()}, 1e-3f);
}

TEST_F(CameraTest, TheViewportRectanglePlacesTheCameraOnTheScreen) {
  Camera* camera = MakeCamera();
  camera->SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_EQ(camera->pixelRect(), (Rect{540, 0, 540, 1920}));
  EXPECT_EQ(camera->pixelWidth(), 540);
  EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 1920.0f);
  // The centre of the right half is 540 + 270 = 810 in pixels of the whole screen, not of the
  // camera's own rectangle.
  ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {810, 960, 5}, 1e-2f);
  ExpectNear(camera->ViewportToScreenPoint({0, 0, 1}), {540, 0, 1}, 1e-4f);
  // The rectangle's left edge is taken off first: 135 / 540 and 480 / 1920 are both 0.25.
  ExpectNear(camera->ScreenToViewportPoint({540 + 135, 480, 1}), {0.25f, 0.25f, 1}, 1e-5f);

  // Uncut, this would span x 810 to 1350 and y -960 to 960. Only the part within 1080 by 1920
  // remains.
  camera->SetRect({0.75f, -0.5f, 0.5f, 1});
  EXPECT_EQ(camera->pixelRect(), (Rect{810, 0, 270, 960})) << "cut to the screen";

  // Pixels are turned into fractions of the current screen: 108 / 1080 = 0.1 and 960 / 1920 = 0.5.
  camera->SetPixelRect({108, 192, 540, 960});
  EXPECT_NEAR(camera->rect().x, 0.1f, 1e-6f);
  EXPECT_NEAR(camera->rect().height, 0.5f, 1e-6f);

  // The fractions are what is kept, so the pixel rectangle scales with the new resolution: 0.1 x
  // 2000 = 200 and 0.5 x 1000 = 500.
  Screen::SetResolution(2000, 1000);
  const Rect follows = camera->pixelRect();
  ExpectNear({follows.x, follows.y, 0}, {200, 100, 0}, 1e-3f);
  ExpectNear({follows.width, follows.height, 0}, {1000, 500, 0}, 1e-3f);
}

TEST_F(CameraTest, ASetAspectReplacesTheScreensUntilReset) {
  Camera* camera = MakeCamera();
  camera->SetFieldOfView(90.0f);
  camera->SetAspect(2.0f);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  // With an aspect of 2 the half width at depth 5 is 10, so x 10 falls on the right edge although
  // the screen itself is narrower.
  ExpectNear(camera->WorldToScreenPoint({10, 0, 5}), {1080, 960, 5}, 1e-2f);
  camera->ResetAspect();
  EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
  ExpectNear(camera->WorldToScreenPoint({5 * 1080.0f / 1920.0f, 0, 5}), {1080, 960, 5}, 1e-2f);
}

TEST_F(CameraTest, ASetProjectionMatrixDrivesEveryConversionUntilReset) {
  Camera* camera = MakeCamera({0, 1, 0});
  // An off-centre frustum: the view is shifted to the right of the camera's axis.
  const glm::mat4 shifted = glm::frustumRH_NO(0.0f, 0.4f, -0.2f, 0.2f, 0.3f, 1000.0f);
  // The near plane at 0.3 spans x 0 to 0.4, so its centre line leaves the axis with a slope of 0.2
  // / 0.3. At depth 6 that is x 4.
  camera->SetProjectionMatrix(shifted);
  EXPECT_EQ(camera->projectionMatrix(), shifted);
  const glm::vec3 world(0.2f / 0.3f * 6.0f, 1.0f, 6.0f);  // on the frustum's centre line, 6 deep
  ExpectNear(camera->WorldToViewportPoint(world), {0.5f, 0.5f, 6}, 1e-4f);
  ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 6}), world, 1e-3f);
  // The camera's axis is the left edge of that view.
  ExpectNear(camera->WorldToViewportPoint({0, 1, 6}), {0, 0.5f, 6}, 1e-4f);

  // After the reset the camera's own axis is the centre of the view again.
  camera->ResetProjectionMatrix();
  ExpectNear(camera->WorldToViewportPoint({0, 1, 6}), {0.5f, 0.5f, 6}, 1e-4f);
}

TEST_F(CameraTest, SettingsOutOfRangeAreKeptSane) {
  Camera* camera = MakeCamera();
  // Finite values are clamped into range, here to 179 degrees. The log capture starts after these
  // two calls, so the count below covers just the non-finite values.
  camera->SetFieldOfView(500.0f);
  EXPECT_EQ(camera->fieldOfView(), 179.0f);
  camera->SetFieldOfView(0.0f);
  EXPECT_GT(camera->fieldOfView(), 0.0f);
  engine::ScopedLogCapture log;
  camera->SetFieldOfView(std::numeric_limits<float>::quiet_NaN());
  camera->SetOrthographicSize(std::numeric_limits<float>::infinity());
  // A stored NaN would fail this comparison as well, so it shows that the bad value was refused.
  EXPECT_GT(camera->fieldOfView(), 0.0f);
  EXPECT_EQ(camera->orthographicSize(), 5.0f);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[Camera]"), 2);

  // Even a degenerate camera answers finite points.
  camera->SetNearClipPlane(0.0f);
  // An empty rectangle has no width or height to divide by, and the near plane is asked to be zero
  // as well.
  camera->SetRect({0, 0, 0, 0});
  const glm::vec3 p = camera->ScreenToWorldPoint({0, 0, 3});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera({}, {}, "Plain");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera({}, {}, "First");
  first->GetGameObject()->SetTag("MainCamera");
  Camera* second = MakeCamera({}, {}, "Second");
  second->GetGameObject()->SetTag("MainCamera");
  // Both cameras carry the tag, and the one created first wins.
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  // Deactivating the object rules its camera out just as disabling the component does.
  second->GetGameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  (void)untagged;
}

TEST_F(CameraTest, AllCamerasAreTheActiveOnesInDrawingOrder) {
  Camera* a = MakeCamera({}, {}, "A");
  Camera* b = MakeCamera({}, {}, "B");
  Camera* c = MakeCamera({}, {}, "C");
  a->SetDepth(1);
  b->SetDepth(-1);
  c->SetDepth(1);
  // Lower depths come first. A and C share depth 1 and keep the order in which they were created.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a, c}));
  a->SetEnabled(false);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, c}));
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  EXPECT_EQ(c->cullingMask(), Camera::kEverything);
}

}  // namespace
