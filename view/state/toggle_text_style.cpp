/*
 * Settles the text's visibility for the state, then colours it from a preset.
 */
#include "view/state/toggle_text_style.h"

#include "platform/engine/ui/text.h"

namespace zindle {

void ToggleTextStyle::UpdateState() {
  engine::Text* text = Cached(_text);
  if (text == nullptr) return;
  const bool visible = _state ? VisibleOnState : VisibleOffState;
  text->SetEnabled(visible);
  if (!visible || !ChangeColor) return;
  // An unset preset keeps the colour the text already has.
  if (ColorStylePreset* c = (_state ? OnColor : OffColor).Get()) text->SetColor(c->Color);
}

}  // namespace zindle
