#pragma once
// Fits an interface panel to the screen's safe area (the part free of notches and rounded
// corners), edge by edge, and again whenever the orientation changes.

#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/rect_transform.h"

namespace zindle {

class SafeAreaController : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> TargetRect;
  bool Left = false;
  bool Right = false;
  bool Top = true;
  bool Bottom = true;

  void Refresh();
  engine::Rect GetSafeArea() const { return engine::Screen::safeArea(); }
  void ApplySafeArea(const engine::Rect& rect);
  void HandleOrientationChangedEvent(engine::ScreenOrientation orientation);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Rect _lastSafeArea;
};

}  // namespace zindle
