#pragma once
// The game's boot loader: once the scene list is loaded and the game initialised, it waits for the
// save data, counts the application opening in the app record ("opn", saved at the end of the
// frame), and changes to the first screen; the framework loader unloads the boot scenes when the
// change has finished.

#include <string>

#include "core/loader/game_loader.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace zindle {

class ScreenManager;

class ZindleLoader : public GameLoader {
 public:
  // ---- editor data ----
  std::string InitialScreen = "Main";

  // True until the first screen change has finished.
  bool ScreenLoading = true;

  // The screen manager's screen-changed handler while the first change runs.
  void OnFirstScreenReady(const std::string& screenName);

 protected:
  engine::Routine OpenFirstScreen() override;

 private:
  engine::Ref<ScreenManager> _subscribedScreenManager;
};

}  // namespace zindle
