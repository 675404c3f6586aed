/*
 * Lays the toast out as title and description, hiding the info line that a reused view may still
 * show.
 */
#include "view/notifications/in_game_notification.h"

namespace zindle {

void InGameNotification::Apply(InGameNotificationView* view) const {
  if (view == nullptr) return;
  view->DisableInfo();
  view->EnableTitle();
  view->EnableDescription();
  view->SetTitleText(TitleText);
  view->SetDescriptionText(DescriptionText);
  ApplyTitleColor(view, TitleColor);
  ApplyIcon(view, Icon);
}

}  // namespace zindle
