/*
 * Converts points through a camera assigned beforehand or taken from the view's own object, and is
 * registered as a service between OnShow and OnHide.
 */
#include "view/translators/view_camera_position_translator.h"

#include "core/game/a_game.h"
#include "platform/engine/rendering/camera.h"
#include "view/translators/camera_conversions.h"

namespace zindle {

glm::vec3 ViewCameraPositionTranslator::WorldToViewport(const glm::vec3& p) const {
  return CameraConversions::WorldToViewport(Camera.Get(), p);
}

glm::vec3 ViewCameraPositionTranslator::ViewportToWorld(const glm::vec3& p) const {
  return CameraConversions::ViewportToWorld(Camera.Get(), p);
}

glm::vec3 ViewCameraPositionTranslator::WorldToScreen(const glm::vec3& p) const {
  return CameraConversions::WorldToScreen(Camera.Get(), p);
}

glm::vec3 ViewCameraPositionTranslator::ScreenToWorld(const glm::vec3& p) const {
  return CameraConversions::ScreenToWorld(Camera.Get(), p);
}

void ViewCameraPositionTranslator::OnShow() {
  if (!Camera) Camera = GetComponent<engine::Camera>();
  AGame::RegisterService(ServiceKey(), this);
}

void ViewCameraPositionTranslator::OnHide() {
  // Unregisters before the camera is let go, so that a lookup does not find a translator whose
  // camera has just been dropped.
  AGame::UnregisterService(ServiceKey(), this);
  Camera.Reset();
}

}  // namespace zindle
