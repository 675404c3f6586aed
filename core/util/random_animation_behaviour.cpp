/*
 * Writes a random index to the animator when the state machine is entered, and calls an optional
 * callback when it is left.
 */
#include "core/util/random_animation_behaviour.h"

#include "platform/engine/random.h"

namespace zindle {

// ParameterName is declared before _parameterHash, so the hash reads the initialised member and
// not the moved-from argument.
RandomAnimationBehaviour::RandomAnimationBehaviour(std::string parameterName, int animationsCount)
    : ParameterName(std::move(parameterName)),
      AnimationsCount(animationsCount),
      _parameterHash(engine::Animator::StringToHash(ParameterName)) {}

void RandomAnimationBehaviour::OnStateMachineEnter(engine::Animator* animator, int) {
  if (animator != nullptr) animator->SetInteger(_parameterHash, engine::Random::Range(0, AnimationsCount));
}

void RandomAnimationBehaviour::OnStateMachineExit(engine::Animator* animator, int stateMachinePathHash) {
  StateMachineBehaviour::OnStateMachineExit(animator, stateMachinePathHash);
  if (OnStateExitEvent) OnStateExitEvent();
}

}  // namespace zindle
