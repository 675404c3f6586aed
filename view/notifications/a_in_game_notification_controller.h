#pragma once
// The component at the root of the toast template, which plays the toast's show-and-hide animation.

#include <memory>

#include "core/sequencer/sequence_actions.h"
#include "core/sequencer/sequencer.h"
#include "core/sequencer/tween_sequence_action.h"
#include "platform/engine/component.h"
#include "platform/signals/event.h"
#include "view/notifications/in_game_notification_view.h"

namespace zindle {

// The component at the root of the toast template. A concrete controller returns its view and, in
// StartAnimation, hands its show-and-hide animation to the sequencer as SequenceAction with
// OnSequenceComplete as that action's completion, so that OnComplete fires when the toast is gone.
class AInGameNotificationController : public engine::Behaviour {
 public:
  using CompleteEvent = engine::Event<AInGameNotificationController*>;

  virtual InGameNotificationView* View() const = 0;
  // Kills a running SequenceAction without completing it and drops every OnComplete listener.
  void OnDestroy() override;
  virtual void StartAnimation(ISequencer* sequencer) = 0;
  void OnSequenceComplete(ASequenceAction* action);

  CompleteEvent OnComplete;
  std::shared_ptr<TweenSequenceAction> SequenceAction;
};

}  // namespace zindle
