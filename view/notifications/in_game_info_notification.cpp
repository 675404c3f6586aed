/*
 * Lays the toast out as one info line, hiding the title and description a reused view may still
 * show.
 */
#include "view/notifications/in_game_info_notification.h"

namespace zindle {

void InGameInfoNotification::Apply(InGameNotificationView* view) const {
  if (view == nullptr) return;
  view->DisableTitle();
  view->DisableDescription();
  view->EnableInfo();
  view->SetInfoText(InfoText);
  ApplyIcon(view, Icon);
}

}  // namespace zindle
