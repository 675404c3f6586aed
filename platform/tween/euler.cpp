#include "platform/tween/euler.h"

#include "platform/engine/transform.h"

namespace engine {

// One convention for the whole engine: the transform's.
glm::quat TweenEuler::ToQuaternion(const glm::vec3& degrees) { return Euler(degrees); }

glm::vec3 TweenEuler::FromQuaternion(const glm::quat& rotation) { return EulerAngles(rotation); }

}  // namespace engine
