/*
 * Writes a dot's stage state into its animator's int parameter, and on completion fires the
 * trigger as well; without an animator, both do nothing.
 */
#include "interface/hud/stage_state_display.h"

namespace zindle {

void StageStateDisplay::SetState(StageState state) {
  if (engine::Animator* animator = Animator.Get()) animator->SetInteger(State.AnimatorHash, static_cast<int>(state));
}

void StageStateDisplay::PlayDoneAnim() {
  engine::Animator* animator = Animator.Get();
  if (animator == nullptr) return;
  animator->SetTrigger(DoneTrigger.AnimatorHash);
  animator->SetInteger(State.AnimatorHash, static_cast<int>(StageState::Done));
}

}  // namespace zindle
