#pragma once
// An invisible rectangle that acts as a button: a graphic with a clear colour and no mesh, so it
// draws nothing but still catches the pointer over its rectangle. A click with the primary button
// raises OnClick while the component is active and enabled.
//
// It answers only clicks by itself. OnPointerDown / OnPointerUp / OnPointerExit are for a
// component that forwards its own pointer events to it: a press and release with the primary
// button raises OnClick, leaving the rectangle in between cancels it.

#include "platform/engine/ui/event_data.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/graphic.h"
#include "platform/signals/event.h"

namespace zindle {

class RectButton : public engine::Graphic, public engine::IPointerClickHandler {
 public:
  bool IsDown() const { return _isDown; }
  void SetIsDown(bool value) { _isDown = value; }

  engine::Event<>& OnClick() { return m_OnClick; }

  void Awake() override;
  void Start() override;

  void OnPointerClick(engine::PointerEventData& eventData) override;
  // Raises OnClick when the component is active and enabled.
  void Press();

  void OnPointerDown(engine::PointerEventData& eventData);
  void OnPointerUp(engine::PointerEventData& eventData);
  void OnPointerExit(engine::PointerEventData& eventData);

 private:
  engine::Event<> m_OnClick;
  bool _isDown = false;
};

}  // namespace zindle
