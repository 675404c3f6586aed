/*
 * Holds the terms, title colour and icon of a titled toast until Apply writes them into the view
 * it is given.
 */
#pragma once
// A toast with a title and a description as localisation terms.

#include <string>

#include <glm/vec4.hpp>

#include "view/notifications/a_in_game_notification.h"
#include "view/notifications/in_game_notification_view.h"

namespace zindle {

class LocalizedInGameNotification : public AInGameNotification {
 public:
  // The strings are taken by value and moved into the members, so passing temporaries costs no
  // copy of the text.
  LocalizedInGameNotification(std::string titleTerm, std::string descriptionTerm, glm::vec4 titleColor,
                              std::string icon)
      : TitleTerm(std::move(titleTerm)), DescriptionTerm(std::move(descriptionTerm)), TitleColor(titleColor),
        Icon(std::move(icon)) {}
  void Apply(InGameNotificationView* view) const override;

  std::string TitleTerm;
  std::string DescriptionTerm;
  glm::vec4 TitleColor;
  std::string Icon;
};

}  // namespace zindle
