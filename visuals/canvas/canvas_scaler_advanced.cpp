/*
 * Shrinks the scroll items to make room for a bottom shift and lifts them by up to half of it; the
 * two Refresh methods differ in the lift on tall screens.
 */
#include "visuals/canvas/canvas_scaler_advanced.h"

#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

namespace zindle::visuals {

void CanvasScalerAdvanced::Awake() {
  _CanvasScaler = GetComponent<engine::CanvasScaler>();
  m_Height = engine::Screen::height();
}

bool CanvasScalerAdvanced::Factor(float& r) const {
  if (_CanvasScaler.Get() == nullptr || m_Height <= 0) return false;
  // A height of 2000 and a shift of 100 give 0.95.
  r = (static_cast<float>(m_Height) - _ShiftYBottom) / static_cast<float>(m_Height);
  return true;
}

void CanvasScalerAdvanced::Place(float r, float lift) {
  for (const auto& item : _ScrollItems) {
    engine::GameObject* go = item.Get();
    if (go == nullptr) continue;
    engine::Transform* t = go->GetTransform();
    t->SetLocalPosition({0.0f, lift, t->localPosition().z});
    t->SetLocalScale({r, r, t->localScale().z});
  }
}

void CanvasScalerAdvanced::Refresh() {
  float r = 0.0f;
  if (!Factor(r)) return;
  Place(r, m_Height > kTallScreen ? r * _ShiftYBottom * 0.5f : _ShiftYBottom * 0.5f);
}

void CanvasScalerShiftY::Refresh() {
  float r = 0.0f;
  if (!Factor(r)) return;
  _ScaleFactor = r;
  const float tall = static_cast<float>(kTallScreen) / static_cast<float>(m_Height);
  // Above kTallScreen, tall is below 1 and reduces the lift by screen height rather than by r.
  Place(r, m_Height > kTallScreen ? tall * _ShiftYBottom * 0.5f : _ShiftYBottom * 0.5f);
}

}  // namespace zindle::visuals
