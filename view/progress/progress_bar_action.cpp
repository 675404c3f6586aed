/*
 * Feeds a bar's successive tweens to the sequencer through one action, held by the caller and
 * passed by reference so that both functions can replace or clear it.
 */
#include "view/progress/progress_bar_action.h"

#include <utility>

#include "core/game/a_game.h"
#include "core/sequencer/sequencer.h"

namespace zindle {

void PlayThroughAction(std::shared_ptr<TweenSequenceAction>& action, engine::Tween tween, float delay,
                       const char* name) {
  ISequencer* sequencer = AGame::Service<ISequencer>();
  if (!action) {
    action = std::make_shared<TweenSequenceAction>(std::move(tween), delay);
    if (name != nullptr) action->SetStringID(name);
    if (sequencer != nullptr) sequencer->AddSingleImmediate(action);
    return;
  }
  // Read before Reset, as it tells whether the sequencer still has the action and must not be
  // given it again.
  const bool wasActive = action->IsActive();
  action->Reset(std::move(tween), delay, false, false);
  if (!wasActive && sequencer != nullptr) sequencer->AddSingleImmediate(action);
}

void StopAction(std::shared_ptr<TweenSequenceAction>& action) {
  if (action && action->IsActive()) {
    action->Kill(false);
    action.reset();
  }
}

}  // namespace zindle
