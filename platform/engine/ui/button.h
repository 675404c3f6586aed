#pragma once
// A button: a click (press and release on it with the primary button, without a drag between)
// raises onClick, when the button is active and interactable.

#include "platform/engine/ui/selectable.h"
#include "platform/signals/event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<>& onClick() { return onClick_; }

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  void Press();

  Event<> onClick_;
};

}  // namespace engine
