#pragma once
// Small components on cameras, figures and effects: keepers of the camera's view on screens of
// other shapes, and three transform followers.

#include "gameplay/camera/virtual_camera.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace zindle {

// Keeps the vertical field of view TargetFOV on screens at least as wide as TargetAspect, and on
// narrower ones the horizontal field of view TargetHorizontalFOV (so they see more vertically).
// Decided when the component wakes.
class BaseCameraPreserveMinAspect : public engine::Behaviour {
 public:
  static constexpr float kDegToRad = 0.017453292f;
  static constexpr float kRadToDeg = 57.29578f;

  BaseCameraPreserveMinAspect();

  // Designer references; the running code does not read them.
  int TargetWidth = 720;
  int TargetHeight = 1280;
  float TargetAspect = 720.0f / 1280.0f;
  float TargetFOV = 45.0f;
  // Defaults to what TargetFOV gives at TargetAspect, so both sides of the limit meet.
  float TargetHorizontalFOV = 0.0f;

  void Awake() override;
  void UpdateFieldOfView();

  // Screen width over height.
  static float GetCurrentAspectRatio();
  static float HorizontalToVerticalFOV(float hFOVInDeg, float aspectRatio);
  static float VerticalToHorizontalFOV(float vFOVInDeg, float aspectRatio);

 protected:
  virtual void ApplyFieldOfView(float fov) = 0;
};

class VirtualCameraPreserveMinAspect : public BaseCameraPreserveMinAspect {
 public:
  engine::Ref<VirtualCamera> Camera;

 protected:
  void ApplyFieldOfView(float fov) override;
};

// On an orthographic camera: the visible width never drops below the reference aspect's.
class CameraRetainAspect : public engine::Behaviour {
 public:
  int TargetWidth = 1280;
  int TargetHeight = 720;
  // TargetWidth / TargetHeight, computed when the component wakes.
  float TargetAspect = 0.0f;
  float BaseOrthographicSize = 3.6f;

  void Awake() override;
  void ResetAspect();
};

// Copies the followed transform's world position every frame, after the per-frame updates.
class Follow : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> TransformToFollow;
  void LateUpdate() override;
};

// Holds the world rotation at identity.
class FreezeRotation : public engine::Behaviour {
 public:
  void Update() override;
};

// Turns the object's forward axis to the main camera every frame, after the per-frame updates.
class RotateTowardsCamera : public engine::Behaviour {
 public:
  void LateUpdate() override;
};

// The rotation whose forward axis is along direction, with its up as near world up as it can be.
// Identity for a zero direction.
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

}  // namespace zindle
