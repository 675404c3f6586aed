#pragma once
// The local notifications service: an ordered list of presets, each with a chance to be skipped
// and a minimum spacing from the notifications already chosen in the same pass (earlier entries
// win). Once the package reports itself initialised it cancels everything and schedules the
// presets meant for the game start; going to the background schedules those meant for that moment
// and coming back cancels them again. It also tells which notification opened the app
// (WhenNotificationClicked, also for a click that came before anyone asked; once per run) and the
// push token.
//
// With Enabled off nothing is scheduled, cancelled or reported. Nothing is scheduled or cancelled
// while the package is not initialised: such requests are dropped, not queued.
//
// A schedule whose first trigger lies in the past (a negative delay, a date before now) is skipped
// and logged: the package would fire it at once, or never.

#include <optional>
#include <string>
#include <vector>

#include "core/game/a_service_manager.h"
#include "core/util/date_time.h"
#include "economy/flyin/promise.h"
#include "platform/engine/object.h"
#include "platform/sdk/local_notifications_sdk.h"
#include "services/notifications/a_local_notification_preset.h"
#include "services/notifications/schedule_setup.h"

namespace zindle {

class LocalAutoNotificationPreset;

struct NotificationProbability {
  engine::Ref<ALocalNotificationPreset> Notification;
  int MinSecondsFromOtherNotifications = 0;
  // 0 .. 1: skipped when a uniform draw in [0, 1] falls below it.
  float ChanceToSkip = 0.0f;
};

class NotificationsManager : public AServiceManager<NotificationsManager> {
 public:
  bool Enabled = true;
  // Kept for the editor; whether push registration happens is the package's setting.
  bool RegisterForPush = true;
  // In priority order.
  std::vector<NotificationProbability> NotificationPresetsByPriority;
  // The package talked to; null means the shared stand-in. Must outlive the manager.
  engine::ILocalNotificationsSdk* Package = nullptr;

  // Resolved with the preset of the first click in this run that matches an entry. Made on first
  // access, which checks a click already stored.
  Promise<engine::Ref<ALocalNotificationPreset>> WhenNotificationClicked();
  // Resolved with the registration id; at once when one is already known.
  Promise<std::string> WhenPushTokenReceived();
  // Shared by every instance (the class-level reset clears it).
  static const std::string& PushToken();

  // What the package reported: the click that opened the app, and the received notifications.
  const std::optional<engine::ReceivedNotification>& ClickedNotification() const { return _clickedNotification; }
  const std::vector<engine::ReceivedNotification>& ReceivedNotifications() const { return _receivedNotifications; }

  void RescheduleNotifications(ScheduleModes mode);
  void CancelNotificationInMode(ScheduleModes mode);
  // The first entry's preset with that id; null when none.
  ALocalNotificationPreset* GetNotificationPresetByID(int uniqueID) const;

  // By setup type; a type outside the four is std::out_of_range.
  void ScheduleNotification(ALocalNotificationPreset* preset, ScheduleTypes type, int firstTriggerInSeconds,
                            const DateTime& firstTrigger, int intervalSeconds,
                            const std::optional<NotificationOptions>& options);
  void ScheduleNotification(ALocalNotificationPreset* preset, int triggerInSeconds,
                            const std::optional<NotificationOptions>& options);
  void ScheduleNotification(ALocalNotificationPreset* preset, const DateTime& triggerDateTime,
                            const std::optional<NotificationOptions>& options);
  void ScheduleNotificationRepeating(ALocalNotificationPreset* preset, int triggerInSeconds, int intervalSeconds,
                                     const std::optional<NotificationOptions>& options);
  void ScheduleNotificationRepeating(ALocalNotificationPreset* preset, const DateTime& triggerDateTime,
                                     int intervalSeconds, const std::optional<NotificationOptions>& options);
  // By the preset's own setup.
  void ScheduleNotification(LocalAutoNotificationPreset* preset, const std::optional<NotificationOptions>& options);

  // The package's handlers.
  void OnNotificationClicked(const engine::ReceivedNotification& notification);
  void OnReceivedNotifications(const std::vector<engine::ReceivedNotification>& notifications);
  void OnRegistrationIdReceived(const std::string& providerName, const std::string& registrationId);

  // Back to no push token (run by the reload reset).
  static void ResetClassState();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // The package has initialised: cancel everything, then schedule the game-start presets.
  virtual void OnInitialized();
  // What OnInitialized does; subclasses that wait for something call it themselves.
  void CancelAllAndScheduleGameStart();

  engine::ILocalNotificationsSdk& PackageInUse() const;

 private:
  bool PackageReady() const;
  void CheckClickedNotification();
  // Logs and answers false when the first trigger has passed.
  static bool IsInFuture(const ALocalNotificationPreset& preset, int seconds);
  static bool IsInFuture(const ALocalNotificationPreset& preset, const DateTime& at);
  engine::NotificationContent ContentOf(ALocalNotificationPreset& preset,
                                        const std::optional<NotificationOptions>& options) const;

  std::optional<engine::ReceivedNotification> _clickedNotification;
  std::vector<engine::ReceivedNotification> _receivedNotifications;
  Promise<engine::Ref<ALocalNotificationPreset>> _whenNotificationClicked;
  Promise<std::string> _whenPushTokenReceived;
  engine::ILocalNotificationsSdk* _subscribedTo = nullptr;
};

}  // namespace zindle
