#pragma once
// One write of a value to one target, the unit state presets and toggle presets are made of.
// The typed bases turn the editor's untyped target into the kind the write needs; a target of
// the wrong type counts as none.

#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/object.h"

namespace zindle {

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

}  // namespace zindle
