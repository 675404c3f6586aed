#include "platform/tween/euler.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

glm::quat TweenEuler::ToQuaternion(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1.0f, 0.0f, 0.0f));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0.0f, 0.0f, 1.0f));
  return qy * qx * qz;
}

glm::vec3 TweenEuler::FromQuaternion(const glm::quat& rotation) {
  // m[column][row]; for R = Ry Rx Rz: R(1,2) = -sin x, R(0,2) / R(2,2) = tan y, R(1,0) / R(1,1) = tan z.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x, y, z;
  if (std::abs(sx) > 0.99999f) {
    x = std::copysign(glm::half_pi<float>(), sx);
    z = 0.0f;
    // With z = 0: R(0,1) = sin y sin x and R(2,1) = cos y sin x.
    y = std::atan2(sx * m[1][0], sx * m[1][2]);
  } else {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
