/*
 * Registers itself as a service on waking and converts positions through its camera until
 * destroyed, when it unregisters and lets the camera go.
 */
#include "view/translators/camera_position_translator.h"

#include "core/game/a_game.h"
#include "platform/engine/rendering/camera.h"
#include "view/translators/camera_conversions.h"

namespace zindle {

void CameraPositionTranslator::Awake() {
  // Only fills an empty reference, so a camera assigned earlier wins over the one on this object.
  if (!Camera) Camera = GetComponent<engine::Camera>();
  AGame::RegisterService(ServiceKey(), this);
}

void CameraPositionTranslator::OnDestroy() {
  // ServiceKey has to give the same key here as in Awake, or the removal would not name the entry
  // that was registered.
  AGame::UnregisterService(ServiceKey(), this);
  Camera.Reset();
}

glm::vec3 CameraPositionTranslator::WorldToViewport(const glm::vec3& p) const {
  return CameraConversions::WorldToViewport(Camera.Get(), p);
}

glm::vec3 CameraPositionTranslator::ViewportToWorld(const glm::vec3& p) const {
  return CameraConversions::ViewportToWorld(Camera.Get(), p);
}

glm::vec3 CameraPositionTranslator::WorldToScreen(const glm::vec3& p) const {
  return CameraConversions::WorldToScreen(Camera.Get(), p);
}

glm::vec3 CameraPositionTranslator::ScreenToWorld(const glm::vec3& p) const {
  return CameraConversions::ScreenToWorld(Camera.Get(), p);
}

}  // namespace zindle
