/*
 * Shows only the info line, handing the view the translation's parameters before the term they
 * belong to, then the icon.
 */
#include "view/notifications/universal_in_game_info_notification.h"

namespace zindle {

void UniversalInGameInfoNotification::Apply(InGameNotificationView* view) const {
  if (view == nullptr) return;
  view->DisableTitle();
  view->DisableDescription();
  view->EnableInfo();
  view->SetInfoUniversalParams(Translation.LocalizeParams);
  view->SetInfoTerm(Translation.Term);
  ApplyIcon(view, Icon);
}

}  // namespace zindle
