/*
 * Keeps the celebration flag in step with the animator's states, both callbacks going through one
 * setter.
 */
#include "gameplay/characters/animator_celebration_behaviour.h"

#include "core/reload/domain_reload_handler.h"

namespace zindle {

void AnimatorCelebrationBehaviour::SetCelebrationInProgress(bool value) {
  // The static's initialiser runs on the first call only, so the reset is registered once however
  // often the flag changes.
  static const bool registered = DomainReloadHandler::RegisterClearOnReload(
      "AnimatorCelebrationBehaviour::IsCelebrationInProgress", [] { _isCelebrationInProgress = false; });
  (void)registered;
  _isCelebrationInProgress = value;
}

void AnimatorCelebrationBehaviour::OnStateEnter(engine::Animator*, const engine::AnimatorStateInfo&, int) {
  SetCelebrationInProgress(true);
}

void AnimatorCelebrationBehaviour::OnStateExit(engine::Animator*, const engine::AnimatorStateInfo&, int) {
  SetCelebrationInProgress(false);
}

}  // namespace zindle
