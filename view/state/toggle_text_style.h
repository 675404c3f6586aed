#pragma once
// A toggleable that shows its state on the text of its own object through colour style assets.

#include "core/variables/style_presets.h"
#include "platform/engine/object.h"
#include "view/state/a_toggleable_behaviour.h"

namespace engine {
class Text;
}  // namespace engine

namespace zindle {

class ToggleTextStyle : public AToggleableBehaviour {
 public:
  void UpdateState() override;

  bool VisibleOnState = true;
  bool VisibleOffState = true;
  bool ChangeColor = false;
  engine::Ref<ColorStylePreset> OnColor;
  engine::Ref<ColorStylePreset> OffColor;

 private:
  engine::Ref<engine::Text> _text;
};

}  // namespace zindle
