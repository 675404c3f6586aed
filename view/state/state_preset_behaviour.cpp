/*
 * Runs the held preset under a flag that stays set during the call, so a chain leading back here
 * ends with a warning.
 */
#include "view/state/state_preset_behaviour.h"

#include "platform/engine/log.h"

namespace zindle {

void StatePresetBehaviour::Apply() {
  if (!_statePreset) return;
  if (_applying) {
    engine::Log::Warning("[StatePresetBehaviour] Apply() - Preset chain returns to '" + Name() + "'; cut here");
    return;
  }
  _applying = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{_applying};
  _statePreset->Apply();
}

}  // namespace zindle
