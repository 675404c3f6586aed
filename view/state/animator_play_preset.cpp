/*
 * Plays the animator state named by the preset's string; null targets are skipped.
 */
#include "view/state/animator_play_preset.h"

#include "platform/engine/rendering/animator.h"

namespace zindle {

void AnimatorPlayPreset::ApplyTo(engine::Animator* targetObject) {
  if (targetObject != nullptr) targetObject->Play(PresetState());
}

}  // namespace zindle
