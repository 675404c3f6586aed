/*
 * Settles the text's visibility for the state, then colours it if it is shown and ChangeColor is
 * set.
 */
#include "view/state/toggle_text.h"

#include "platform/engine/ui/text.h"

namespace zindle {

void ToggleText::UpdateState() {
  engine::Text* text = Cached(_text);
  if (text == nullptr) return;
  const bool visible = _state ? VisibleOnState : VisibleOffState;
  text->SetEnabled(visible);
  if (visible && ChangeColor) text->SetColor(_state ? OnStateColor : OffStateColor);
}

}  // namespace zindle
