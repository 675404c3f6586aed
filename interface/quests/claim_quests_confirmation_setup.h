#pragma once
// The confirmation that asks the player to claim finished quests; its main text takes the number
// of quests as "NUM".

#include "interface/meta_windows/zindle_confirmation_window_setup.h"

namespace zindle {

class ClaimQuestsConfirmationSetup : public ZindleConfirmationWindowSetup {
 public:
  int NumQuests = 1;

  void OnPrepareToOpenWindow(ZindleConfirmationWindowController* window) override;
};

}  // namespace zindle
