#pragma once
// A toast with a single info line as plain text.

#include <string>

#include "view/notifications/a_in_game_notification.h"
#include "view/notifications/in_game_notification_view.h"

namespace zindle {

class InGameInfoNotification : public AInGameNotification {
 public:
  InGameInfoNotification(std::string infoText, std::string icon) : InfoText(std::move(infoText)), Icon(std::move(icon)) {}
  void Apply(InGameNotificationView* view) const override;

  std::string InfoText;
  std::string Icon;
};

}  // namespace zindle
