/*
 * Rebuilds vertices on demand when they are read, and compares the rectangle's size with the last
 * one seen on each late update.
 */
#include "platform/engine/ui/mesh_graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/rect_transform.h"

namespace engine {

glm::u8vec4 ToColor32(const glm::vec4& color) {
  glm::u8vec4 out;
  for (int i = 0; i < 4; ++i) {
    const float c = std::isnan(color[i]) ? 0.0f : std::clamp(color[i], 0.0f, 1.0f);
    out[i] = static_cast<std::uint8_t>(std::lround(c * 255.0f));
  }
  return out;
}

const VertexHelper& MeshGraphic::PopulatedMesh() {
  if (dirty_) {
    // Cleared before the populate step, so a dirty mark set during it survives and causes another
    // rebuild at the next read.
    dirty_ = false;
    ++rebuilds_;
    OnPopulateMesh(mesh_);
  }
  return mesh_;
}

void MeshGraphic::LateUpdate() {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  const glm::vec2 size = RectSize(rt->rect());
  if (size == lastSize_) return;
  lastSize_ = size;
  OnRectTransformDimensionsChange();
}

}  // namespace engine
