#pragma once
// State presets: a designer-made list of value writes that puts a group of objects into one look
// in a single call. Every write happens inside Apply, in list order, so a later write to the same
// target wins.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "core/variables/style_presets.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Animator;
class GameObject;
class Graphic;
class Image;
}  // namespace engine

namespace zindle {

class AToggleableBehaviour;
class StatePresetBehaviour;

class AStatePreset {
 public:
  virtual ~AStatePreset() = default;
  virtual void Apply() = 0;
};

// One write to one target. A target of the wrong type counts as none.
class AStateValuePreset {
 public:
  virtual ~AStateValuePreset() = default;
  virtual void ApplyTo(engine::Object* targetObject) = 0;
};

template <class T>
class AStateValuePresetOf : public AStateValuePreset {
 public:
  void ApplyTo(engine::Object* targetObject) final {
    T* typed = dynamic_cast<T*>(targetObject);
    ApplyTo(engine::IsAlive(typed) ? typed : nullptr);
  }
  // Null for a missing, destroyed or mistyped target.
  virtual void ApplyTo(T* targetObject) = 0;
};

template <class T, class U>
class AStateValuePresetWith : public AStateValuePresetOf<T> {
 public:
  AStateValuePresetWith() = default;
  explicit AStateValuePresetWith(U presetState) : _presetState(std::move(presetState)) {}
  const U& PresetState() const { return _presetState; }

  // Editor data.
  U _presetState{};
};

using ValuePresetList = std::vector<std::unique_ptr<AStateValuePreset>>;

class ObjectStatePreset : public AStatePreset {
 public:
  ObjectStatePreset() = default;
  explicit ObjectStatePreset(engine::Object* target) : _target(target) {}
  // Each value preset gets the target, also when it is missing (they then do nothing).
  void Apply() override;

  engine::Ref<engine::Object> _target;
  ValuePresetList ValuePresets;
};

class StatePreset : public AStatePreset {
 public:
  void Apply() override;

  std::string Description;
  std::vector<std::unique_ptr<ObjectStatePreset>> ObjectPresets;
};

class StatePresetBehaviour : public engine::Behaviour {
 public:
  // A chain of StatePresetApply entries that comes back here is cut (logged) instead of recursing.
  void Apply();
  StatePreset* GetStatePreset() { return _statePreset.get(); }

  std::unique_ptr<StatePreset> _statePreset = std::make_unique<StatePreset>();

 private:
  bool _applying = false;
};

// ---- value kinds ----

class AnimatorPlayPreset : public AStateValuePresetWith<engine::Animator, std::string> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::Animator* targetObject) override;
};

class BehaviourEnabledPreset : public AStateValuePresetWith<engine::Behaviour, bool> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::Behaviour* targetObject) override;
};

class GameObjectActivePreset : public AStateValuePresetWith<engine::GameObject, bool> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::GameObject* targetObject) override;
};

class GraphicColorPreset : public AStateValuePresetWith<engine::Graphic, glm::vec4> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::Graphic* targetObject) override;
};

class GraphicMaterialPreset : public AStateValuePresetWith<engine::Graphic, engine::Ref<engine::Material>> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::Graphic* targetObject) override;
};

// Holds the style asset; nothing is written while none is set.
class GraphicStyleColorPreset : public AStateValuePresetWith<engine::Graphic, engine::Ref<ColorStylePreset>> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::Graphic* targetObject) override;
};

// An empty sprite id clears the image's sprite.
class ImageSpritePreset : public AStateValuePresetWith<engine::Image, std::string> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::Image* targetObject) override;
};

class StatePresetApply : public AStateValuePresetOf<StatePresetBehaviour> {
 public:
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(StatePresetBehaviour* targetObject) override;
};

class ToggleableStatePreset : public AStateValuePresetWith<AToggleableBehaviour, bool> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(AToggleableBehaviour* targetObject) override;
};

}  // namespace zindle
