#pragma once
// Conversions between world, viewport (0..1 across the view) and screen (pixel) space through a
// camera.

#include <glm/vec3.hpp>

namespace engine {
class Camera;
}  // namespace engine

namespace zindle {

// The engine camera's conversions of the same names; the zero vector without a camera.
struct CameraConversions {
  static glm::vec3 WorldToViewport(const engine::Camera* camera, const glm::vec3& worldPosition);
  static glm::vec3 ViewportToWorld(const engine::Camera* camera, const glm::vec3& viewportPosition);
  static glm::vec3 WorldToScreen(const engine::Camera* camera, const glm::vec3& worldPosition);
  static glm::vec3 ScreenToWorld(const engine::Camera* camera, const glm::vec3& screenPosition);
};

}  // namespace zindle
