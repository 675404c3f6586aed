/*
 * Helpers through which notifications set a toast's icon and title colour; an image or text the
 * view lacks is skipped, but the view pointer itself must not be null.
 */
#include "view/notifications/a_in_game_notification.h"

#include "platform/engine/ui/text.h"
#include "platform/engine/ui/image.h"

namespace zindle {

void AInGameNotification::ApplyIcon(InGameNotificationView* view, const std::string& icon) {
  if (engine::Image* image = view->Icon.Get()) {
    image->SetEnabled(!icon.empty());
    image->SetSprite(icon);
  }
}

void AInGameNotification::ApplyTitleColor(InGameNotificationView* view, const glm::vec4& color) {
  if (engine::Text* t = view->TitleText.Get()) t->SetColor(color);
}

}  // namespace zindle
