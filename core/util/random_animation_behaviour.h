#pragma once
// Picks one of several animations at random each time the animator enters the state machine it
// sits on, by writing a random index into an integer parameter.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/rendering/animator.h"

namespace zindle {

class RandomAnimationBehaviour : public engine::StateMachineBehaviour {
 public:
  explicit RandomAnimationBehaviour(std::string parameterName = {}, int animationsCount = 3);

  std::string ParameterName;
  // Kept with the asset; the pick does not read them.
  std::vector<int> Values{0, 1, 2};
  int AnimationsCount = 3;
  std::function<void()> OnStateExitEvent;

  void OnStateMachineEnter(engine::Animator* animator, int stateMachinePathHash) override;
  void OnStateMachineExit(engine::Animator* animator, int stateMachinePathHash) override;

 private:
  int _parameterHash = 0;
};

}  // namespace zindle
