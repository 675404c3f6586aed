/*
 * Forwards to another component's Apply, whose own guard stops endless chains.
 */
#include "view/state/state_preset_apply.h"

namespace zindle {

void StatePresetApply::ApplyTo(StatePresetBehaviour* targetObject) {
  if (targetObject != nullptr) targetObject->Apply();
}

}  // namespace zindle
