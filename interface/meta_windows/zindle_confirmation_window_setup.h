#pragma once
// A confirmation of the game's own: it may switch the alternate No button on instead of the normal
// one, and it fills the window before it opens (a subclass overrides OnPrepareToOpenWindow).

#include "view/windows/confirmation_window_setup.h"

namespace zindle {

class ZindleConfirmationWindowController;

class ZindleConfirmationWindowSetup : public ConfirmationWindowSetup {
 public:
  bool UseAlternateNoButton = false;

  virtual void OnPrepareToOpenWindow(ZindleConfirmationWindowController* window) { (void)window; }
};

}  // namespace zindle
