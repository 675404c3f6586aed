#pragma once
// A notification with a title and a text term, translated into the current language when
// scheduled. It never asks to be scheduled by itself; its kinds do.

#include <optional>
#include <string>

#include "services/notifications/a_local_notification_preset.h"
#include "view/loc/loc_term_selector.h"

namespace zindle {

class LocalNotificationPreset : public ALocalNotificationPreset {
 public:
  using ALocalNotificationPreset::ALocalNotificationPreset;

  LocTermSelector TitleTerm;
  LocTermSelector TextTerm;

  std::string GetLocalizedTitleString() override;
  std::string GetLocalizedTextString() override;

  // The term's text in the current language as the phone shows it (logical order, the fallback
  // language's text when the current one has none); the term itself when it has no text at all.
  static std::string TranslateForNotification(const std::string& term);
};

// Scheduled by a fixed setup (60 s after the request unless set otherwise).
class LocalAutoNotificationPreset : public LocalNotificationPreset {
 public:
  using LocalNotificationPreset::LocalNotificationPreset;

  zindle::ScheduleSetup ScheduleSetup{60};

  std::optional<zindle::ScheduleSetup> OnRescheduleRequest(std::optional<NotificationOptions>& options) override;
};

}  // namespace zindle
