#pragma once
// Euler angles in degrees as the engine reads them: a rotation turns first about z, then about x,
// then about y (q = qy * qx * qz). Rotation tweens use this to go between angles and quaternions.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class TweenEuler {
 public:
  static glm::quat ToQuaternion(const glm::vec3& degrees);
  // Angles in [0, 360). At x = +-90 (gimbal lock) z is reported as 0 and y carries the turn.
  static glm::vec3 FromQuaternion(const glm::quat& rotation);
};

}  // namespace engine
