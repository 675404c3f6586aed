#pragma once
// The game's notifications service: what the package's initialisation starts (cancel everything,
// schedule the game-start presets) waits for the save data, at priority Late, since the presets
// read the player's level and reminder switch.

#include "services/notifications/notifications_manager.h"

namespace zindle {

class ZindleNotificationsManager : public NotificationsManager {
 protected:
  void OnInitialized() override;
};

}  // namespace zindle
