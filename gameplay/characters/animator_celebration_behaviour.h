#pragma once
// Marks the animation states of a celebration: entering a state that carries it sets the
// class-level flag, leaving it clears it. The level manager waits on the flag (up to its maximum)
// before it completes a level. The reload reset clears the flag.

#include "platform/engine/rendering/animator.h"

namespace zindle {

class AnimatorCelebrationBehaviour : public engine::StateMachineBehaviour {
 public:
  static bool IsCelebrationInProgress() { return _isCelebrationInProgress; }

  void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

 private:
  static void SetCelebrationInProgress(bool value);
  static inline bool _isCelebrationInProgress = false;
};

}  // namespace zindle
