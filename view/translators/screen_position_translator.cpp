/*
 * Maps viewport points onto the local space of the object's own rectangle and back, registered
 * under the IScreenPositionTranslator interface between Awake and OnDestroy; without a rectangle
 * both directions return the point unchanged.
 */
#include "view/translators/screen_position_translator.h"

#include "core/game/a_game.h"
#include "platform/engine/ui/rect_transform.h"

namespace zindle {

void ScreenPositionTranslator::Awake() {
  _rectTransform = GetComponent<engine::RectTransform>();
  AGame::RegisterService<IScreenPositionTranslator>(this);
}

void ScreenPositionTranslator::OnDestroy() {
  AGame::UnregisterService<IScreenPositionTranslator>(this);
  _rectTransform.Reset();
}

glm::vec3 ScreenPositionTranslator::ViewportToScreen(const glm::vec3& v) const {
  const engine::RectTransform* rect = _rectTransform.Get();
  if (rect == nullptr) return v;
  const engine::Rect r = rect->rect();
  return {v.x * r.width - r.width / 2.0f, v.y * r.height - r.height / 2.0f, v.z};
}

glm::vec3 ScreenPositionTranslator::ScreenToViewport(const glm::vec3& p) const {
  const engine::RectTransform* rect = _rectTransform.Get();
  if (rect == nullptr) return p;
  const engine::Rect r = rect->rect();
  // The inverse of ViewportToScreen: in a rectangle 800 wide, -200 gives (-200 + 400) / 800 =
  // 0.25. The test keeps a collapsed axis from dividing by zero.
  const float x = r.width != 0.0f ? (p.x + r.width / 2.0f) / r.width : 0.5f;
  const float y = r.height != 0.0f ? (p.y + r.height / 2.0f) / r.height : 0.5f;
  return {x, y, p.z};
}

}  // namespace zindle
