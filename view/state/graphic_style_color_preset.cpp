/*
 * Reads the style's colour at each apply, so a changed style shows on the next call.
 */
#include "view/state/graphic_style_color_preset.h"

#include "platform/engine/ui/graphic.h"

namespace zindle {

void GraphicStyleColorPreset::ApplyTo(engine::Graphic* targetObject) {
  if (targetObject != nullptr && PresetState()) targetObject->SetColor(PresetState()->Color);
}

}  // namespace zindle
