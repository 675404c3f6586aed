#pragma once
// Toggleables: components with one on/off state that they show by changing other objects. Code
// only writes State; nothing is applied at wake, so a toggle shows its designed look until then.
// Writing the same state again applies it again.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "core/variables/style_presets.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "view/state/state_presets.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace zindle {

class AToggleableBehaviour : public engine::Behaviour {
 public:
  bool State() const { return _state; }
  // Stores the state, then applies it.
  virtual void SetState(bool state);
  virtual void UpdateState() = 0;

  // Editor data: the starting value (not applied until the first write).
  bool _state = false;
};

class ToggleBehaviour : public AToggleableBehaviour {
 public:
  void UpdateState() override;
  engine::Ref<engine::Behaviour> TargetBehaviour;
};

class ToggleAnimator : public AToggleableBehaviour {
 public:
  // Off to on with RestartAnimWhenTurnedOn also plays StateName.
  void SetState(bool state) override;
  void UpdateState() override;

  engine::Ref<engine::Animator> TargetAnimator;
  bool RestartAnimWhenTurnedOn = false;
  std::string StateName;
};

class ToggleGameObject : public AToggleableBehaviour {
 public:
  void UpdateState() override;
  engine::Ref<engine::GameObject> OnGameObject;
  engine::Ref<engine::GameObject> OffGameObject;
};

inline constexpr glm::vec4 kToggleWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kToggleGrey{0.5f, 0.5f, 0.5f, 1.0f};

// The image on its own object: shown or not per state; sprite and colour change only while shown.
class ToggleImage : public AToggleableBehaviour {
 public:
  void UpdateState() override;

  bool VisibleOnState = true;
  bool VisibleOffState = true;
  bool ChangeSprite = false;
  std::string OnSprite;
  std::string OffSprite;
  bool ChangeColor = false;
  glm::vec4 OnStateColor = kToggleWhite;
  glm::vec4 OffStateColor = kToggleGrey;

 private:
  engine::Ref<engine::Image> _image;
};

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

class ToggleText : public AToggleableBehaviour {
 public:
  void UpdateState() override;

  bool VisibleOnState = true;
  bool VisibleOffState = true;
  bool ChangeColor = false;
  glm::vec4 OnStateColor = kToggleWhite;
  glm::vec4 OffStateColor = kToggleGrey;

 private:
  engine::Ref<engine::Text> _text;
};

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

class ToggleItems : public AToggleableBehaviour {
 public:
  void UpdateState() override;
  // Writes State of the item at that index (nothing for a bad index or a missing item).
  virtual void SetToggleableAt(int index, bool state);

  std::vector<engine::Ref<AToggleableBehaviour>> Items;
};

// Items StartIndex .. StartIndex + Count - 1 on (to the end when Count < 0), the others off.
class ToggleItemsGroup : public ToggleItems {
 public:
  void UpdateState() override;
  virtual void Setup(bool state, int startIndex, int count);

  int StartIndex = 0;
  int Count = -1;
};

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

class ToggleList : public AToggleableBehaviour {
 public:
  void UpdateState() override;

  std::string ToggleID;
  std::vector<Togglable> Toggles;
  std::vector<engine::Ref<AToggleableBehaviour>> ToggleableBehaviours;
};

// Applies one of two lists of value presets to its target.
class ObjectToggleStatePreset {
 public:
  virtual ~ObjectToggleStatePreset() = default;
  bool State() const { return _state; }
  virtual void SetState(bool state);
  virtual void UpdateState();

  engine::Ref<engine::Object> _target;
  ValuePresetList OnStateValuePresets;
  ValuePresetList OffStateValuePresets;
  bool _state = false;
};

class ToggleState : public AToggleableBehaviour {
 public:
  void UpdateState() override;

  std::string Description;
  std::vector<std::unique_ptr<ObjectToggleStatePreset>> _objectToggleStatePreset;
};

// Not a toggleable itself: a component holding one object toggle preset.
class ToggleObjectState : public engine::Behaviour {
 public:
  bool State() const { return _objectToggleStatePreset->State(); }
  void SetState(bool state) { _objectToggleStatePreset->SetState(state); }

  std::unique_ptr<ObjectToggleStatePreset> _objectToggleStatePreset = std::make_unique<ObjectToggleStatePreset>();
};

}  // namespace zindle
