#pragma once
// A toast with a single info line as a localisation term.

#include <optional>
#include <string>

#include "view/notifications/a_in_game_notification.h"
#include "view/notifications/in_game_notification_view.h"

namespace zindle {

class LocalizedInGameInfoNotification : public AInGameNotification {
 public:
  LocalizedInGameInfoNotification(std::string infoTerm, std::string icon, std::optional<std::string> paramString = {})
      : InfoTerm(std::move(infoTerm)), Icon(std::move(icon)), ParamString(std::move(paramString)) {}
  void Apply(InGameNotificationView* view) const override;

  std::string InfoTerm;
  std::string Icon;
  // Carried along; nothing reads it.
  std::optional<std::string> ParamString;
};

}  // namespace zindle
