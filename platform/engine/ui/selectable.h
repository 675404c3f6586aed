#pragma once
// Selectables: interface controls the player presses (buttons, toggles). A selectable follows the
// pointer over it and down on it, and is interactable when its own flag and every canvas group
// above it allow it (canvas_group.h). One that is not interactable still sits in the hit test,
// so it still covers what lies under it; it just does not act.

#include "platform/engine/component.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/graphic.h"

namespace engine {


class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 4 };

  // Adds a RectTransform to the object when it has none.
  Selectable();

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  // The graphic that shows the control's state; the graphic on the same object unless set.
  Graphic* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return isPointerInside_; }
  bool isPointerDown() const { return isPointerDown_; }

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
};

}  // namespace engine
