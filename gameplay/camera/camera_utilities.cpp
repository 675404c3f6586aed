/*
 * Fits camera views to the screen's shape and drives small transform followers. The aspect keepers
 * read the screen size when they wake, so a later change of size needs another call to
 * UpdateFieldOfView or ResetAspect.
 */
#include "gameplay/camera/camera_utilities.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/rendering/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"

namespace zindle {

namespace {
// Single precision in and out, worked in double in between, as the engine's maths does.
float Tan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
float Atan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }
}  // namespace

// ---- field of view ----

BaseCameraPreserveMinAspect::BaseCameraPreserveMinAspect()
    : TargetHorizontalFOV(VerticalToHorizontalFOV(TargetFOV, TargetAspect)) {}

float BaseCameraPreserveMinAspect::GetCurrentAspectRatio() {
  // Both sides become floats before dividing; whole-number division would give 0 on an upright
  // screen, where 720 by 1280 should give 0.5625.
  return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
}

float BaseCameraPreserveMinAspect::HorizontalToVerticalFOV(float hFOVInDeg, float aspectRatio) {
  return 2.0f * Atan(Tan(hFOVInDeg * kDegToRad / 2.0f) / aspectRatio) * kRadToDeg;
}

float BaseCameraPreserveMinAspect::VerticalToHorizontalFOV(float vFOVInDeg, float aspectRatio) {
  // Widths scale with the tangent of the half angle, not with the angle. For 45 degrees at aspect
  // 0.5625, tan 22.5 is 0.414, times 0.5625 is 0.233, which gives about 26.2 degrees across.
  return 2.0f * Atan(Tan(vFOVInDeg * kDegToRad / 2.0f) * aspectRatio) * kRadToDeg;
}

void BaseCameraPreserveMinAspect::Awake() { UpdateFieldOfView(); }

void BaseCameraPreserveMinAspect::UpdateFieldOfView() {
  const float aspect = GetCurrentAspectRatio();
  // TargetHorizontalFOV is worked out only in the constructor, from the default values. Whoever
  // changes TargetFOV or TargetAspect later must set it to match, or the view jumps where the two
  // branches meet.
  if (aspect >= TargetAspect) {
    ApplyFieldOfView(TargetFOV);
  } else {
    ApplyFieldOfView(HorizontalToVerticalFOV(TargetHorizontalFOV, aspect));
  }
}

void VirtualCameraPreserveMinAspect::ApplyFieldOfView(float fov) {
  if (VirtualCamera* camera = Camera.Get()) camera->Lens.FieldOfView = fov;
}

// ---- orthographic size ----

void CameraRetainAspect::Awake() {
  // This must come before ResetAspect: while TargetAspect is still 0, any real screen counts as
  // wide enough and gets the base size.
  TargetAspect = static_cast<float>(TargetWidth) / static_cast<float>(TargetHeight);
  ResetAspect();
}

void CameraRetainAspect::ResetAspect() {
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (camera == nullptr) return;
  const float aspect = BaseCameraPreserveMinAspect::GetCurrentAspectRatio();
  if (aspect > TargetAspect) {
    camera->SetOrthographicSize(BaseOrthographicSize);
  } else {
    // The size is half the visible height, so size times aspect is half the width. With the
    // defaults that is 3.6 * 16/9 = 6.4; a 4:3 screen gets 6.4 / 1.333 = 4.8 and still sees 6.4 to
    // each side.
    camera->SetOrthographicSize(TargetAspect * BaseOrthographicSize / aspect);
  }
}

// ---- followers ----

void Follow::LateUpdate() {
  if (const engine::Transform* followed = TransformToFollow.Get()) GetTransform()->SetPosition(followed->position());
}

void FreezeRotation::Update() { GetTransform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }

void RotateTowardsCamera::LateUpdate() {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  engine::Transform* own = GetTransform();
  own->SetRotation(LookRotation(camera->GetTransform()->position() - own->position()));
}

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up) {
  const float length = glm::length(direction);
  // Written as a negated comparison so that a NaN length also ends in identity instead of being
  // divided by.
  if (!(length > 1e-6f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 forward = direction / length;
  glm::vec3 right = glm::cross(up, forward);
  const float rightLength = glm::length(right);
  if (!(rightLength > 1e-6f)) {
    // Straight along up: turn about x only (-90 degrees looks up, +90 down).
    const float angle = forward.y > 0.0f ? -glm::half_pi<float>() : glm::half_pi<float>();
    return glm::angleAxis(angle, glm::vec3(1.0f, 0.0f, 0.0f));
  }
  right /= rightLength;
  const glm::vec3 trueUp = glm::cross(forward, right);
  // The matrix columns are where the x, y and z axes end up; a forward of +z with up +y gives
  // right +x, which is identity.
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

}  // namespace zindle
