#pragma once
// A notification the game may schedule: its id (given to the package, used to cancel it and to
// recognise a click), when it is scheduled, the package's profile and the id analytics reports
// when it opens the app. Kinds answer a schedule request and give the texts.

#include <optional>
#include <string>

#include "platform/engine/object.h"
#include "services/notifications/schedule_setup.h"

namespace zindle {

class ALocalNotificationPreset : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  int UniqueID = 0;
  ScheduleModes ScheduleMode = ScheduleModes::OnSwitchToBackground;
  std::string NotificationProfile;
  std::string TrackingID;

  // The setup to schedule with, or none (do not schedule); options become the user data.
  virtual std::optional<ScheduleSetup> OnRescheduleRequest(std::optional<NotificationOptions>& options) {
    options.reset();
    return std::nullopt;
  }
  // Read in this order, title first, for every notification scheduled.
  virtual std::string GetLocalizedTitleString() = 0;
  virtual std::string GetLocalizedTextString() = 0;
};

}  // namespace zindle
