#pragma once
// An interface image filled with a four-corner colour gradient laid over its own colour: each
// vertex takes the gradient at its place in the drawn rectangle, interpolated left to right, then
// bottom to top, and multiplied channel by channel with the vertex colour.

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/type_precision.hpp>

#include "platform/engine/ui/image.h"

namespace zindle {

// One vertex of an interface mesh: local position and 8-bit colour.
struct UIVertex {
  glm::vec3 position{0.0f};
  glm::u8vec4 color{255, 255, 255, 255};
};

class SmoothGradient : public engine::Image {
 public:
  glm::u8vec4 TopLeftColor{0, 0, 0, 0};
  glm::u8vec4 TopRightColor{0, 0, 0, 0};
  glm::u8vec4 BottomLeftColor{0, 0, 0, 255};
  glm::u8vec4 BottomRightColor{0, 0, 0, 255};

  // (x min, y min, x max, y max) of the drawn rectangle in local coordinates. Sprites carry no
  // size here, so preserving the aspect leaves the whole rectangle.
  glm::vec4 GetDrawingDimensions(bool shouldPreserveAspect) const;

  // The image's mesh: its quad over the drawn rectangle in its colour, then the gradient.
  std::vector<UIVertex> PopulateMesh() const;
  // The gradient step alone, over vertices already built.
  void ApplyGradient(std::vector<UIVertex>& vertices) const;

  // The gradient colour (0..1 channels) at a local point.
  glm::vec4 GradientAt(const glm::vec2& localPoint) const;
};

}  // namespace zindle
