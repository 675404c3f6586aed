/*
 * Keeps its own strings, colour and icon id, because the notification may wait in the manager's
 * queue long after the caller's data is gone; Apply() then writes them to whichever view becomes
 * free.
 */
#pragma once
// A toast with a title and a description as plain texts.

#include <string>

#include <glm/vec4.hpp>

#include "view/notifications/a_in_game_notification.h"
#include "view/notifications/in_game_notification_view.h"

namespace zindle {

class InGameNotification : public AInGameNotification {
 public:
  InGameNotification(std::string titleText, std::string descriptionText, glm::vec4 titleColor, std::string icon)
      : TitleText(std::move(titleText)), DescriptionText(std::move(descriptionText)), TitleColor(titleColor),
        Icon(std::move(icon)) {}
  void Apply(InGameNotificationView* view) const override;

  std::string TitleText;
  std::string DescriptionText;
  glm::vec4 TitleColor;
  std::string Icon;
};

}  // namespace zindle
