/*
 * Writes all four components of the preset's colour to a graphic, skipping null targets.
 */
#include "view/state/graphic_color_preset.h"

#include "platform/engine/ui/graphic.h"

namespace zindle {

void GraphicColorPreset::ApplyTo(engine::Graphic* targetObject) {
  if (targetObject != nullptr) targetObject->SetColor(PresetState());
}

}  // namespace zindle
