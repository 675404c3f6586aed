/*
 * Drives two objects in opposition, so a switch swaps them; either one may be unset.
 */
#include "view/state/toggle_game_object.h"

#include "platform/engine/game_object.h"

namespace zindle {

void ToggleGameObject::UpdateState() {
  if (OnGameObject) OnGameObject->SetActive(_state);
  if (OffGameObject) OffGameObject->SetActive(!_state);
}

}  // namespace zindle
