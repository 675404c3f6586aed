/*
 * Passes the sprite id to the image unchanged, empty included; null targets are skipped.
 */
#include "view/state/image_sprite_preset.h"

#include "platform/engine/ui/image.h"

namespace zindle {

void ImageSpritePreset::ApplyTo(engine::Image* targetObject) {
  if (targetObject != nullptr) targetObject->SetSprite(PresetState());
}

}  // namespace zindle
