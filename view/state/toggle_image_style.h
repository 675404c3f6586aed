#pragma once
// A toggleable that shows its state on the image of its own object through style assets.

#include "core/variables/style_presets.h"
#include "platform/engine/object.h"
#include "view/state/a_toggleable_behaviour.h"

namespace engine {
class Image;
}  // namespace engine

namespace zindle {

class ToggleImageStyle : public AToggleableBehaviour {
 public:
  void UpdateState() override;

  bool VisibleOnState = true;
  bool VisibleOffState = true;
  bool ChangeSprite = false;
  engine::Ref<SpriteStylePreset> OnSprite;
  engine::Ref<SpriteStylePreset> OffSprite;
  bool ChangeColor = false;
  engine::Ref<ColorStylePreset> OnColor;
  engine::Ref<ColorStylePreset> OffColor;

 private:
  engine::Ref<engine::Image> _image;
};

}  // namespace zindle
