#pragma once
// The base of the notifications the manager shows: each puts its texts and icon on a toast's view.

#include <string>

#include <glm/vec4.hpp>

#include "view/notifications/i_in_game_notification.h"
#include "view/notifications/in_game_notification_view.h"

namespace zindle {

class AInGameNotification : public IInGameNotification {
 public:
  virtual void Apply(InGameNotificationView* view) const = 0;

 protected:
  // The view's icon is on exactly when there is one (a sprite id; empty for none).
  static void ApplyIcon(InGameNotificationView* view, const std::string& icon);
  static void ApplyTitleColor(InGameNotificationView* view, const glm::vec4& color);
};

}  // namespace zindle
