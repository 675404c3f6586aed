#pragma once
// One on/off switch of a toggle list: visibility, sprite and colour of one target.

#include "core/variables/style_presets.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace zindle {

// An on/off switch kept as a record inside a list component.
class Togglable {
 public:
  enum class VisibilityChange : int { Ignore = 0, Activate = 1, Deactivate = 2, Enable = 3, Disable = 4 };

  void SetState(bool state);
  void UpdateState();
  // Whether the target counts as visible afterwards. A value outside the enumeration throws
  // std::out_of_range.
  bool SetVisibleState(VisibilityChange change);
  bool State() const { return _state; }

  engine::Ref<engine::GameObject> _target;
  engine::Ref<engine::Image> _targetImage;
  engine::Ref<engine::Text> _targetText;
  bool ChangeVisibility = false;
  VisibilityChange OnStateSet = VisibilityChange::Ignore;
  VisibilityChange OffStateSet = VisibilityChange::Ignore;
  bool ChangeSprite = false;
  engine::Ref<SpriteStylePreset> OnSprite;
  engine::Ref<SpriteStylePreset> OffSprite;
  bool ChangeColor = false;
  engine::Ref<ColorStylePreset> OnColor;
  engine::Ref<ColorStylePreset> OffColor;
  bool _state = false;
};

}  // namespace zindle
