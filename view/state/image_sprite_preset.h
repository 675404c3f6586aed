#pragma once
// A state value preset: sets the sprite of an interface image.

#include <string>

#include "view/state/a_state_value_preset.h"

namespace engine {
class Image;
}  // namespace engine

namespace zindle {

// An empty sprite id clears the image's sprite.
class ImageSpritePreset : public AStateValuePresetWith<engine::Image, std::string> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::Image* targetObject) override;
};

}  // namespace zindle
