/*
 * Hands the graphic the material behind the reference, which is null when none is set.
 */
#include "view/state/graphic_material_preset.h"

#include "platform/engine/ui/graphic.h"

namespace zindle {

void GraphicMaterialPreset::ApplyTo(engine::Graphic* targetObject) {
  if (targetObject != nullptr) targetObject->SetMaterial(PresetState().Get());
}

}  // namespace zindle
