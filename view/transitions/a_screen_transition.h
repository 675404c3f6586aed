#pragma once
// The base of the editor-made transition assets the transition manager runs between screens.

#include <memory>

#include "platform/engine/object.h"
#include "view/screens/i_screen_transition.h"

namespace zindle {

// Each change runs on a fresh copy of the asset (Clone), so a copy's run-time state starts clean.
class AScreenTransition : public engine::ScriptableObject, public IScreenTransition {
 public:
  using engine::ScriptableObject::ScriptableObject;

  // Does nothing; a kind may show an overlay here.
  void EnableTransitionOverlay() override {}

  // A new asset with this one's editor data and fresh run-time state.
  virtual std::unique_ptr<AScreenTransition> Clone() const = 0;
};

}  // namespace zindle
