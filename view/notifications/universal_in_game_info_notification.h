#pragma once
// A toast with a single info line as a universal translation (a term with parameters).

#include <string>

#include "view/loc/loc_universal_translation.h"
#include "view/notifications/a_in_game_notification.h"
#include "view/notifications/in_game_notification_view.h"

namespace zindle {

class UniversalInGameInfoNotification : public AInGameNotification {
 public:
  UniversalInGameInfoNotification(LocUniversalTranslation translation, std::string icon)
      : Translation(std::move(translation)), Icon(std::move(icon)) {}
  void Apply(InGameNotificationView* view) const override;

  LocUniversalTranslation Translation;
  std::string Icon;
};

}  // namespace zindle
