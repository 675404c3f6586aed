#pragma once
// The canvas scale of the last fit (canvas_scaler_custom.h), or (1, 1, 1) before any.

#include <glm/vec3.hpp>

namespace zindle::visuals {

class ScreenSizeHelper {
 public:
  static glm::vec3 GetCanvasScale();
};

}  // namespace zindle::visuals
