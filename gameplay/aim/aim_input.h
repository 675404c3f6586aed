#pragma once
// The player aims by dragging sideways across an interface area and shoots by lifting the finger;
// lifting it over a cancel area cancels the shot.

#include <vector>

#include "core/variables/variables.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/event_data.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/components/canvas_group_fader.h"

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

// The area that cancels the shot when the finger lifts over it. It fades in when a drag starts and
// out when it ends, and its highlight fades in while the finger is over it.
class CancelAim : public CanvasGroupFader, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
 public:
  engine::Ref<BoolVariable> IsAiming;
  engine::Ref<CanvasGroupFader> HoveredState;

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  void SetHoveredState(bool active);
  bool IsHovered() const { return _hovered; }

 private:
  void OnIsAimingChanged(const bool& aiming);
  bool _hovered = false;
  bool _subscribed = false;
};

}  // namespace zindle
