/*
 * Puts the view into its info-only layout, whatever it showed before, then fills in term and icon.
 */
#include "view/notifications/localized_in_game_info_notification.h"

namespace zindle {

void LocalizedInGameInfoNotification::Apply(InGameNotificationView* view) const {
  if (view == nullptr) return;
  view->DisableTitle();
  view->DisableDescription();
  view->EnableInfo();
  view->SetInfoTerm(InfoTerm);
  ApplyIcon(view, Icon);
}

}  // namespace zindle
