/*
 * Moves the object a step towards a point derived from the pointer, once per frame. A hidden view,
 * a missing parent or a failed mapping ends the step early and leaves the object where it stands.
 */
#include "interface/widgets/lerp_towards_cursor.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/rect_transform.h"

namespace zindle {

void LerpTowardsCursor::Update() {
  if (!IsVisible()) return;
  auto* rect = GetComponent<engine::RectTransform>();
  engine::RectTransform* parent = rect != nullptr ? rect->parentRect() : nullptr;
  if (parent == nullptr) return;
  glm::vec2 p(0.0f);
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, engine::Input::mousePosition(),
                                                                        cam.Get(), p)) {
    return;
  }
  // A zero or negative reach leans nowhere (and keeps 0 / 0 out of the position).
  const float k = MaxDistanceSq > 0.0f ? std::clamp(1.0f - glm::dot(p, p) / MaxDistanceSq, 0.0f, 1.0f) : 0.0f;
  // With the defaults, a pointer at (300, 0) gives k = 1 - 90000 / 300000 = 0.7 and a target of
  // (105, 0).
  const glm::vec2 target = p * (k * MaxLerpParam);
  const float t = std::clamp(DelayLerp, 0.0f, 1.0f);
  rect->SetAnchoredPosition(glm::mix(rect->anchoredPosition(), target, t));
}

}  // namespace zindle
