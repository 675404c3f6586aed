#pragma once
// The service that shows in-game notifications.

#include <memory>

#include "view/notifications/i_in_game_notification.h"

namespace zindle {

class IInGameNotificationManager {
 public:
  virtual ~IInGameNotificationManager() = default;
  virtual void ShowNotification(std::shared_ptr<IInGameNotification> notification) = 0;
};

}  // namespace zindle
