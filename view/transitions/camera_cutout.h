#pragma once
// Shows a part of a camera's full view (CameraCutoutRect, normalised over that view) in a part of
// the display (ViewportCutoutRect, normalised over the display), as if the rest of the display
// belonged to another camera. The full view is the snapshot taken of the camera's settings.
//
// An orthographic camera is narrowed and moved so that its view is the chosen part; a perspective
// camera keeps its pose and gets an off-centre projection of the same part of its frustum. Either
// way a point of the world stays where the full view would show it, shifted with the viewport.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rect.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

namespace zindle {

class CameraCutout : public engine::Behaviour {
 public:
  // ---- the snapshot ----
  float OrthographicSize = 0.0f;
  float AspectRatio = 0.0f;
  float FieldOfView = 0.0f;
  glm::vec3 Position{0.0f};
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};

  // Apply every frame.
  bool AutoUpdate = false;
  engine::Rect CameraCutoutRect{0.0f, 0.0f, 1.0f, 1.0f};
  engine::Rect ViewportCutoutRect{0.0f, 0.0f, 1.0f, 1.0f};

  void Awake() override;
  void Update() override;

  void TakeSettingsSnapshot();
  // The snapshot back, on the whole display.
  void RestoreSettingsSnapshot();
  void Apply();
  void ApplyOrthographicCutout();
  void ApplyPerspectiveCutout();
  void GetComponents();

  engine::Camera* Camera() const { return _camera.Get(); }

 private:
  // Nothing of the camera's view is chosen: the projection is left as it is.
  bool EmptyCutout() const { return !(CameraCutoutRect.width > 0.0f) || !(CameraCutoutRect.height > 0.0f); }

  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::Transform> _cameraTransform;
};

}  // namespace zindle
