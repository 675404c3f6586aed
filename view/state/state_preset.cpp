/*
 * Applies each object's preset in list order, passing over null entries.
 */
#include "view/state/state_preset.h"

namespace zindle {

void StatePreset::Apply() {
  for (std::size_t i = 0; i < ObjectPresets.size(); ++i) {
    if (ObjectPresets[i]) ObjectPresets[i]->Apply();
  }
}

}  // namespace zindle
