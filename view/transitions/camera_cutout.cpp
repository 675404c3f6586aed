/*
 * Narrows a camera to a part of its full view and places the result in a part of the display. The
 * cutout is computed from the stored snapshot rather than from the camera's current size, aspect
 * or field of view, so applying it again every frame does not shrink the view further. A snapshot
 * therefore has to be taken while the camera still has its full settings, and restoring writes
 * those values back.
 */
#include "view/transitions/camera_cutout.h"
#include "platform/engine/rect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace zindle {

void CameraCutout::Awake() { TakeSettingsSnapshot(); }

void CameraCutout::Update() {
  if (AutoUpdate) Apply();
}

void CameraCutout::GetComponents() {
  _camera = GetComponent<engine::Camera>();
  _cameraTransform = _camera ? _camera->GetTransform() : nullptr;
}

void CameraCutout::TakeSettingsSnapshot() {
  GetComponents();
  engine::Camera* camera = _camera.Get();
  if (camera == nullptr) return;
  OrthographicSize = camera->orthographicSize();
  AspectRatio = camera->aspect();
  FieldOfView = camera->fieldOfView();
  Position = _cameraTransform->position();
  Rotation = _cameraTransform->rotation();
}

void CameraCutout::RestoreSettingsSnapshot() {
  GetComponents();
  engine::Camera* camera = _camera.Get();
  if (camera == nullptr) return;
  camera->SetOrthographicSize(OrthographicSize);
  camera->SetAspect(AspectRatio);
  camera->SetFieldOfView(FieldOfView);
  // ApplyPerspectiveCutout sets an explicit projection matrix; without this reset the restored
  // field of view and aspect would not be what shapes the view.
  camera->ResetProjectionMatrix();
  _cameraTransform->SetPositionAndRotation(Position, Rotation);
  camera->SetRect({0.0f, 0.0f, 1.0f, 1.0f});
}

void CameraCutout::Apply() {
  if (!_camera) GetComponents();
  engine::Camera* camera = _camera.Get();
  if (camera == nullptr) return;
  // Set before the empty check in the two methods below, so a part of zero width or height still
  // moves the viewport while projection and pose stay untouched.
  camera->SetRect(ViewportCutoutRect);
  if (camera->orthographic()) {
    ApplyOrthographicCutout();
  } else {
    ApplyPerspectiveCutout();
  }
}

void CameraCutout::ApplyOrthographicCutout() {
  engine::Camera* camera = _camera.Get();
  engine::Transform* t = _cameraTransform.Get();
  if (camera == nullptr || t == nullptr || EmptyCutout()) return;
  const float s = OrthographicSize;
  const float a = AspectRatio;
  const engine::Rect& c = CameraCutoutRect;
  const engine::Rect& v = ViewportCutoutRect;
  camera->SetOrthographicSize(c.height * s);
  camera->SetAspect(c.width / c.height * a);
  // The size is half the view's height, so the camera moves by the offset of the part's centre.
  // With s = 5, v.y = 0, c.y = 0.25 and c.height = 0.75, the centre lies at 0.625 of a 10 unit
  // view, 1.25 above the middle, which is s * c.y.
  const float vertical = v.y <= 0.0f ? s * c.y : -s * (2.0f * c.y + 1.0f - c.height);
  const float horizontal = v.x <= 0.0f ? s * a * c.x : -s * a * (2.0f * c.x + 1.0f - c.width);
  t->SetPosition(Position + t->up() * vertical + t->right() * horizontal);
}

void CameraCutout::ApplyPerspectiveCutout() {
  engine::Camera* camera = _camera.Get();
  engine::Transform* t = _cameraTransform.Get();
  if (camera == nullptr || t == nullptr || EmptyCutout()) return;
  const engine::Rect& c = CameraCutoutRect;
  // The snapshot's frustum on the near plane, and the chosen part of it.
  const float n = std::max(camera->nearClipPlane(), 1e-3f);
  const float f = std::max(camera->farClipPlane(), n * 2.0f);
  // The field of view is the full vertical angle in degrees, hence the half angle. At 90 degrees,
  // n = 0.1 and aspect 2, top is 0.1 and right is 0.2; a part with c.x = 0.5 and width 0.5 then
  // spans 0 to 0.2.
  const float top = n * std::tan(glm::radians(FieldOfView) * 0.5f);
  const float right = top * AspectRatio;
  const float left = -right + 2.0f * right * c.x;
  const float bottom = -top + 2.0f * top * c.y;
  t->SetPositionAndRotation(Position, Rotation);
  camera->SetFieldOfView(FieldOfView);
  camera->SetAspect(c.width / c.height * AspectRatio);
  camera->SetProjectionMatrix(
      glm::frustumRH_NO(left, left + 2.0f * right * c.width, bottom, bottom + 2.0f * top * c.height, n, f));
}

}  // namespace zindle
