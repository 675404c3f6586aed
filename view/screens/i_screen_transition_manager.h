#pragma once
// The service the screen manager asks for a transition between two screens. It lives beside the
// screen manager so the transitions depend on the screens and never the other way round.

#include <optional>
#include <string>

#include "view/screens/i_screen_transition.h"

namespace zindle {

class IScreenTransitionManager : public IScreenTransition {
 public:
  // oldScreen is absent for the first screen of the game. True when a transition will run.
  virtual bool PrepareTransition(const std::optional<std::string>& oldScreen, const std::string& newScreen) = 0;
};

}  // namespace zindle
