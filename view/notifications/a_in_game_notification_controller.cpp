#include "view/notifications/a_in_game_notification_controller.h"

namespace zindle {

void AInGameNotificationController::OnDestroy() {
  if (SequenceAction && SequenceAction->IsActive()) SequenceAction->Kill(false);
  SequenceAction.reset();
  OnComplete.Clear();
}

void AInGameNotificationController::OnSequenceComplete(ASequenceAction* action) {
  (void)action;
  // Cleared before the invoke, because a listener may reuse this controller at once and start a
  // new animation, whose completion must not be wiped.
  if (SequenceAction) SequenceAction->SetOnComplete(nullptr);
  OnComplete.Invoke(this);
}

}  // namespace zindle
