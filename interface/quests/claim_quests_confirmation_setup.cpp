/*
 * Lets the base setup prepare the window, then fills in the number of quests as text; a null
 * window gets no parameter.
 */
#include "interface/quests/claim_quests_confirmation_setup.h"

#include <string>

#include "interface/meta_windows/zindle_confirmation_window_controller.h"

namespace zindle {

void ClaimQuestsConfirmationSetup::OnPrepareToOpenWindow(ZindleConfirmationWindowController* window) {
  ZindleConfirmationWindowSetup::OnPrepareToOpenWindow(window);
  if (window != nullptr) window->SetMainTextParameter("NUM", std::to_string(NumQuests));
}

}  // namespace zindle
