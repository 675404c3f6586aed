#pragma once
// A state value preset: plays a state of an animator.

#include <string>

#include "view/state/a_state_value_preset.h"

namespace engine {
class Animator;
}  // namespace engine

namespace zindle {

class AnimatorPlayPreset : public AStateValuePresetWith<engine::Animator, std::string> {
 public:
  using AStateValuePresetWith::AStateValuePresetWith;
  using AStateValuePresetOf::ApplyTo;
  void ApplyTo(engine::Animator* targetObject) override;
};

}  // namespace zindle
