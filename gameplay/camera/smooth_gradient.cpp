/*
 * Builds an image's quad and tints it with a gradient between four corner colours. Blending is
 * done in 0..1 floats and turned back into bytes only when a vertex colour is stored.
 */
#include "gameplay/camera/smooth_gradient.h"
#include "platform/engine/rect.h"

#include <algorithm>
#include <cmath>

namespace zindle {

namespace {

glm::vec4 ToFloat(const glm::u8vec4& c) { return glm::vec4(c) / 255.0f; }

// Each channel is clamped before the cast, since a value outside 0..1 would not fit in a byte.
glm::u8vec4 ToBytes(const glm::vec4& c) {
  glm::u8vec4 out;
  for (int i = 0; i < 4; ++i) {
    // Round to nearest even, as the engine's colour conversion does.
    out[i] = static_cast<glm::u8>(std::nearbyint(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
  }
  return out;
}

float InverseLerp(float a, float b, float value) {
  // A rectangle with no width or height would divide by zero here; it takes the left or bottom
  // colour instead.
  if (a == b) return 0.0f;
  return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }

}  // namespace

glm::vec4 SmoothGradient::GetDrawingDimensions(bool shouldPreserveAspect) const {
  (void)shouldPreserveAspect;
  const engine::Rect r = rectTransform()->rect();
  return glm::vec4(r.x, r.y, r.x + r.width, r.y + r.height);
}

glm::vec4 SmoothGradient::GradientAt(const glm::vec2& p) const {
  const glm::vec4 d = GetDrawingDimensions(preserveAspect());
  const float u = InverseLerp(d.x, d.z, p.x);
  const float v = InverseLerp(d.y, d.w, p.y);
  const glm::vec4 bottom = Lerp(ToFloat(BottomLeftColor), ToFloat(BottomRightColor), u);
  const glm::vec4 top = Lerp(ToFloat(TopLeftColor), ToFloat(TopRightColor), u);
  return Lerp(bottom, top, v);
}

void SmoothGradient::ApplyGradient(std::vector<UIVertex>& vertices) const {
  for (UIVertex& vertex : vertices) {
    // With the default corners, a white vertex halfway up gets alpha 1.0 * 0.5, and 127.5 rounds
    // to 128.
    vertex.color = ToBytes(ToFloat(vertex.color) * GradientAt(glm::vec2(vertex.position)));
  }
}

std::vector<UIVertex> SmoothGradient::PopulateMesh() const {
  const glm::vec4 d = GetDrawingDimensions(preserveAspect());
  const glm::u8vec4 tint = ToBytes(color());
  // The corners run bottom left, top left, top right, bottom right.
  std::vector<UIVertex> vertices{
      {{d.x, d.y, 0.0f}, tint},
      {{d.x, d.w, 0.0f}, tint},
      {{d.z, d.w, 0.0f}, tint},
      {{d.z, d.y, 0.0f}, tint},
  };
  ApplyGradient(vertices);
  return vertices;
}

}  // namespace zindle
