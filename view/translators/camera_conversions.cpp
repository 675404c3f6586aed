/*
 * Forwards each conversion to the given camera and answers the zero vector when the pointer is
 * null. Zero can also be a real result, so a caller that needs to tell the two apart has to check
 * the camera itself first.
 */
#include "view/translators/camera_conversions.h"

#include "platform/engine/rendering/camera.h"

namespace zindle {

glm::vec3 CameraConversions::WorldToViewport(const engine::Camera* camera, const glm::vec3& p) {
  return camera != nullptr ? camera->WorldToViewportPoint(p) : glm::vec3(0.0f);
}

glm::vec3 CameraConversions::ViewportToWorld(const engine::Camera* camera, const glm::vec3& p) {
  return camera != nullptr ? camera->ViewportToWorldPoint(p) : glm::vec3(0.0f);
}

glm::vec3 CameraConversions::WorldToScreen(const engine::Camera* camera, const glm::vec3& p) {
  return camera != nullptr ? camera->WorldToScreenPoint(p) : glm::vec3(0.0f);
}

glm::vec3 CameraConversions::ScreenToWorld(const engine::Camera* camera, const glm::vec3& p) {
  return camera != nullptr ? camera->ScreenToWorldPoint(p) : glm::vec3(0.0f);
}

}  // namespace zindle
