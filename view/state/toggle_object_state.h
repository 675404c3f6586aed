#pragma once
// Not a toggleable itself: a component holding one object toggle preset.

#include <memory>

#include "platform/engine/component.h"
#include "view/state/object_toggle_state_preset.h"

namespace zindle {

// Not a toggleable itself: a component holding one object toggle preset.
class ToggleObjectState : public engine::Behaviour {
 public:
  bool State() const { return _objectToggleStatePreset->State(); }
  void SetState(bool state) { _objectToggleStatePreset->SetState(state); }

  std::unique_ptr<ObjectToggleStatePreset> _objectToggleStatePreset = std::make_unique<ObjectToggleStatePreset>();
};

}  // namespace zindle
