/*
 * Looks up a preset's title and text terms through the shared localizer each time they are read,
 * and answers a schedule request with the setup stored on the preset.
 */
#include "services/notifications/local_notification_preset.h"

#include "platform/localization/localizer.h"

namespace zindle {

std::string LocalNotificationPreset::TranslateForNotification(const std::string& term) {
  engine::TranslationOptions options;
  // The phone lays out right-to-left text itself.
  options.fixForRightToLeft = false;
  std::optional<std::string> text = engine::Localizer::Shared().GetTranslation(term, options);
  return text ? *text : term;
}

std::string LocalNotificationPreset::GetLocalizedTitleString() { return TranslateForNotification(TitleTerm.Term); }

std::string LocalNotificationPreset::GetLocalizedTextString() { return TranslateForNotification(TextTerm.Term); }

std::optional<ScheduleSetup> LocalAutoNotificationPreset::OnRescheduleRequest(std::optional<NotificationOptions>& options) {
  options.reset();
  // The name means the member here, not the type, so a copy of the stored setup goes out.
  return ScheduleSetup;
}

}  // namespace zindle
