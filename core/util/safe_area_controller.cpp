/*
 * Turns the safe area into anchor fractions of the screen. Waking and every orientation event lead
 * to Refresh, which passes the area on only when it differs from the last one applied.
 */
#include "core/util/safe_area_controller.h"

#include "core/util/orientation_change_checker.h"
#include "platform/engine/rect.h"

namespace zindle {

namespace {
// Subscribing and unsubscribing both build their handler here, so Remove gets the same method and
// object that Add got.
OrientationChangeChecker::Handler OrientationHandler(SafeAreaController* self) {
  return OrientationChangeChecker::Handler::Bind<&SafeAreaController::HandleOrientationChangedEvent>(self);
}
}  // namespace

void SafeAreaController::Awake() {
  OrientationChangeChecker::OrientationChangedEvent.Add(OrientationHandler(this));
  Refresh();
}

void SafeAreaController::OnDestroy() { OrientationChangeChecker::OrientationChangedEvent.Remove(OrientationHandler(this)); }

void SafeAreaController::HandleOrientationChangedEvent(engine::ScreenOrientation) { Refresh(); }

void SafeAreaController::Refresh() {
  const engine::Rect area = GetSafeArea();
  if (area != _lastSafeArea) ApplySafeArea(area);
}

void SafeAreaController::ApplySafeArea(const engine::Rect& rect) {
  _lastSafeArea = rect;
  engine::RectTransform* target = TargetRect.Get();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // A screen without a size has no safe part to fit to.
  if (target == nullptr || w <= 0 || h <= 0) return;
  // On a 1000 by 2000 screen, an area at y 100 with height 1800 gives 0.05 for the bottom and 0.95
  // for the top. An edge switched off stays at the screen border, 0 or 1.
  target->SetAnchorMin({Left ? rect.x / w : 0.0f, Bottom ? rect.y / h : 0.0f});
  target->SetAnchorMax({Right ? (rect.x + rect.width) / w : 1.0f, Top ? (rect.y + rect.height) / h : 1.0f});
}

}  // namespace zindle
