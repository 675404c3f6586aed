#pragma once
// The player aims by dragging sideways across an interface area and shoots by lifting the finger;
// lifting it over a cancel area cancels the shot.

#include <vector>

#include "core/variables/variables.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_data.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/rect_transform.h"

namespace zindle {

class AimInput : public engine::Behaviour,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  engine::Ref<engine::RectTransform> Bounds;
  engine::Ref<engine::Camera> GameCamera;
  engine::Ref<BoolVariable> IsAiming;
  engine::Ref<BoolVariable> IsAimCancelPending;
  bool Invert = true;
  engine::Ref<FloatVariable> CurrentAim;
  float _centeringFactor = 0.5f;
  float _dragOrigin = 0.0f;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  static bool IsCancel(const engine::PointerEventData& pointer);
  void UpdateAim(const engine::PointerEventData& pointer);

  void OnDisable() override;

 private:
  void VibrateOnCancelHover(const bool& value);
  bool _subscribed = false;
};

// The area that cancels the shot when the finger lifts over it. It shows only while aiming and
// highlights while the finger is over it. Fades are immediate here: nothing is rendered.
class CancelAim : public engine::Behaviour, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
 public:
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  engine::Ref<BoolVariable> IsAiming;
  engine::Ref<engine::CanvasGroup> HoveredState;

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  void SetHoveredState(bool active);
  void FadeCanvasGroupActive(const bool& active);
  void SetCanvasGroupActiveImmediately(bool active);
  bool IsHovered() const { return _hovered; }

 private:
  static void SetGroupActive(engine::CanvasGroup* group, bool active);
  bool _hovered = false;
  bool _subscribed = false;
};

}  // namespace zindle
