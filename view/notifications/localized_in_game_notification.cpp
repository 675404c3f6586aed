/*
 * Puts the view into its title-and-description layout with the info line off, then fills in both
 * terms, the title colour and the icon.
 */
#include "view/notifications/localized_in_game_notification.h"

namespace zindle {

void LocalizedInGameNotification::Apply(InGameNotificationView* view) const {
  if (view == nullptr) return;
  view->DisableInfo();
  view->EnableTitle();
  view->EnableDescription();
  view->SetTitleTerm(TitleTerm);
  view->SetDescriptionTerm(DescriptionTerm);
  ApplyTitleColor(view, TitleColor);
  ApplyIcon(view, Icon);
}

}  // namespace zindle
