/*
 * Reads the copy kept in the shared context, so no living scaler is needed.
 */
#include "visuals/canvas/screen_size_helper.h"

#include "visuals/framework/visual_context.h"

namespace zindle::visuals {

glm::vec3 ScreenSizeHelper::GetCanvasScale() {
  const auto& scale = VisualContext::Get().canvasScale;
  return scale ? *scale : glm::vec3(1.0f);
}

}  // namespace zindle::visuals
