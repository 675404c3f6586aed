/*
 * Writes the preset's bool to an object's active flag; a null target is passed over.
 */
#include "view/state/game_object_active_preset.h"

#include "platform/engine/game_object.h"

namespace zindle {

void GameObjectActivePreset::ApplyTo(engine::GameObject* targetObject) {
  if (targetObject != nullptr) targetObject->SetActive(PresetState());
}

}  // namespace zindle
