/*
 * Tracks the pointer over and on a control through two flags and derives the selection state from
 * them on request. The flags are updated even while the control is not interactable, so the state
 * is right as soon as it becomes interactable again.
 */
#include "platform/engine/ui/selectable.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

Selectable::Selectable() { RectTransform::Ensure(GetGameObject()); }

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::EffectiveInteractable(GetGameObject());
}

// The order of the tests sets the priority: a control held down stays Pressed even after the
// pointer has left it.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_) return SelectionState::Pressed;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Awake() {
  if (targetGraphic_.Raw() == nullptr) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // Both flags are reset so that a control disabled in mid-press does not come back pressed or
  // highlighted.
  isPointerInside_ = false;
  isPointerDown_ = false;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  isPointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  isPointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData& eventData) {
  (void)eventData;
  isPointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData& eventData) {
  (void)eventData;
  isPointerInside_ = false;
}

}  // namespace engine
