#pragma once
// Conversions between viewport and screen space.

#include <glm/vec3.hpp>

namespace zindle {

class IScreenPositionTranslator {
 public:
  virtual ~IScreenPositionTranslator() = default;
  virtual glm::vec3 ViewportToScreen(const glm::vec3& viewportPosition) const = 0;
  virtual glm::vec3 ScreenToViewport(const glm::vec3& screenPosition) const = 0;
};

}  // namespace zindle
