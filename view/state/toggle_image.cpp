/*
 * Settles the image's visibility for the state first, then its sprite and colour.
 */
#include "view/state/toggle_image.h"

#include "platform/engine/ui/image.h"

namespace zindle {

void ToggleImage::UpdateState() {
  engine::Image* image = Cached(_image);
  if (image == nullptr) return;
  const bool visible = _state ? VisibleOnState : VisibleOffState;
  image->SetEnabled(visible);
  // An image hidden by this state keeps its old look until an update shows it.
  if (!visible) return;
  if (ChangeSprite) image->SetSprite(_state ? OnSprite : OffSprite);
  if (ChangeColor) image->SetColor(_state ? OnStateColor : OffStateColor);
}

}  // namespace zindle
