/*
 * Settles the image's visibility first, then takes sprite and colour from the presets for the
 * current state.
 */
#include "view/state/toggle_image_style.h"

#include "platform/engine/ui/image.h"

namespace zindle {

void ToggleImageStyle::UpdateState() {
  engine::Image* image = Cached(_image);
  if (image == nullptr) return;
  const bool visible = _state ? VisibleOnState : VisibleOffState;
  image->SetEnabled(visible);
  if (!visible) return;
  if (ChangeSprite) {
    // An unset preset keeps the current sprite; it does not clear it.
    if (SpriteStylePreset* s = (_state ? OnSprite : OffSprite).Get()) image->SetSprite(s->Sprite);
  }
  if (ChangeColor) {
    if (ColorStylePreset* c = (_state ? OnColor : OffColor).Get()) image->SetColor(c->Color);
  }
}

}  // namespace zindle
