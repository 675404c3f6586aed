#pragma once
// What the game can ask of the phone's local-notification package: initialise it, schedule a
// notification once or repeating (after a number of seconds or at a date-time), cancel one or all,
// and hear about the notification that opened the app, the notifications received while it ran,
// the push registration id and the end of the initialisation. LocalNotifications
// (local_notifications.h) is the implementation the game runs on.
//
// Every event is raised on the main thread during a later frame, never inside the call that
// caused it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/signals/signal.h"

namespace engine {

struct NotificationInitOptions {
  // The app shows notifications that arrive while it runs itself; the package only reports them.
  bool appHandlesReceivedNotifications = true;
  int firstId = 0;
  // Ids given by the caller are used as they are.
  bool incrementalIds = false;
};

// A date-time as .NET-style ticks (engine/clock.h); one that is not UTC is the device's local time.
struct NotificationDate {
  std::int64_t ticks = 0;
  bool isUtc = false;
};

// What one notification shows and carries.
struct NotificationContent {
  int id = 0;
  std::string title;
  std::string text;
  // Handed back with the notification when it is received or clicked.
  std::map<std::string, std::string> userData;
  std::string profile;
  // -1 leaves the app icon's badge alone.
  int badgeNumber = -1;
  // Action buttons by title; none in this game.
  std::vector<std::string> buttons;
};

// A notification as the package reports it back.
struct ReceivedNotification {
  int id = 0;
  std::string title;
  std::string text;
  std::map<std::string, std::string> userData;
  std::string profile;
};

class ILocalNotificationsSdk {
 public:
  virtual ~ILocalNotificationsSdk() = default;

  // The user opened the app through this notification.
  Signal<const ReceivedNotification&> OnNotificationClicked;
  // Notifications that arrived while the app ran (or while it was away, reported at start).
  Signal<const std::vector<ReceivedNotification>&> OnNotificationsReceived;
  // The push provider's name and the device's registration id.
  Signal<const std::string&, const std::string&> OnRegistrationIdReceived;
  Signal<> OnInitialized;

  virtual void Initialize(const NotificationInitOptions& options) = 0;
  virtual bool IsInitialized() const = 0;

  virtual void CancelAll() = 0;
  virtual void Cancel(int id) = 0;

  // A notification with an id already scheduled replaces the earlier one.
  virtual void ScheduleOnce(int triggerInSeconds, const NotificationContent& content) = 0;
  virtual void ScheduleOnce(NotificationDate at, const NotificationContent& content) = 0;
  virtual void ScheduleRepeating(int triggerInSeconds, int intervalSeconds, const NotificationContent& content) = 0;
  virtual void ScheduleRepeating(NotificationDate at, int intervalSeconds, const NotificationContent& content) = 0;
};

}  // namespace engine
