#pragma once
// The phone's local-notification package, in process. What is scheduled is kept, as the phone's
// system keeps it, in "notifications.json" in the data directory, rewritten at every change, so a
// run can be inspected and the next run finds what the last one left:
//
//   {"scheduled": [{"id": 2, "title": "...", "text": "...", "userData": {}, "profile": "",
//                   "badge": -1, "buttons": [], "fireAt": "2026-12-28T10:30:00.000Z",
//                   "fireAtTicks": 639..., "intervalSeconds": 0, "scheduledAt": "..."}],
//    "clickOnNextStart": 2}
//
// Times are the device clock's UTC (engine/clock.h); intervalSeconds 0 is a single notification.
// "clickOnNextStart" (optional, written by hand or by ScriptClickOnNextStart) makes the next
// initialisation report a click on that id, as if the player had opened the app through it; it
// is removed once reported.
//
// Initialize reads the file, reports the initialisation on the next frame, then the scripted
// click, the notifications whose time passed while the app was away (received, and dropped from
// the list or moved to their next repeat) and the registration id. While the app runs, a
// notification whose time comes is reported as received in the frame that reaches it.
//
// A file that does not read (not JSON, not the shape above, beyond the JSON reader's limits) is
// logged, copied aside once as "notifications.json.bkp", and the package starts with nothing
// scheduled; an entry that does not read is logged and left out. A file that cannot be written is
// logged and the package goes on in memory.
//
// Class-level state: the shared package. ResetShared() gives back a package that is not
// initialised and holds nothing; the torn-down engine player does the same.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/local_notifications_sdk.h"

namespace engine {

// One notification the package holds.
struct ScheduledNotification {
  NotificationContent content;
  std::int64_t fireAtTicks = 0;  // UTC
  int intervalSeconds = 0;       // 0: once
  std::int64_t scheduledAtTicks = 0;
};

// The file's contents, as ParseNotificationsFile reads them.
struct NotificationsFile {
  std::vector<ScheduledNotification> scheduled;
  std::optional<int> clickOnNextStart;
};

// Reads the text of "notifications.json". False (out empty, the reason in `problem`) when the
// whole does not read; an entry that does not read is left out and named in `skipped`.
bool ParseNotificationsFile(std::string_view text, NotificationsFile& out, std::string& problem,
                            std::vector<std::string>* skipped = nullptr);
std::string WriteNotificationsFile(const NotificationsFile& file);

class LocalNotifications final : public ILocalNotificationsSdk {
 public:
  static constexpr const char* kFileName = "notifications.json";
  static constexpr const char* kPushProvider = "local";
  // Longer than any phone keeps a notification; farther dates are refused.
  static constexpr std::int64_t kMaxDelaySeconds = 10LL * 365 * 24 * 3600;

  static LocalNotifications& Shared();
  static void ResetShared();

  LocalNotifications() = default;
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  // Not initialised, nothing held or pending, subscribers kept; the file is left as it is.
  void Reset();

  // ---- ILocalNotificationsSdk ----
  void Initialize(const NotificationInitOptions& options) override;
  bool IsInitialized() const override { return initialized_; }
  void CancelAll() override;
  void Cancel(int id) override;
  void ScheduleOnce(int triggerInSeconds, const NotificationContent& content) override;
  void ScheduleOnce(NotificationDate at, const NotificationContent& content) override;
  void ScheduleRepeating(int triggerInSeconds, int intervalSeconds, const NotificationContent& content) override;
  void ScheduleRepeating(NotificationDate at, int intervalSeconds, const NotificationContent& content) override;

  // Delivers the events of earlier frames and the notifications whose time has come. The frame
  // loop calls it.
  void Update();

  // ---- scripting and read back ----
  // Writes "clickOnNextStart" into the file for the next run (or the next Initialize).
  void ScriptClickOnNextStart(int id);
  // The file used; empty means the data directory's "notifications.json".
  void SetFilePath(std::filesystem::path path) { filePath_ = std::move(path); }
  std::filesystem::path FilePath() const;
  const std::vector<ScheduledNotification>& Scheduled() const { return file_.scheduled; }
  const std::optional<NotificationInitOptions>& Options() const { return options_; }
  // Every notification reported as received since the reset, oldest first.
  const std::vector<ReceivedNotification>& Received() const { return received_; }
  std::size_t PendingEventCount() const { return pending_.size(); }
  // The registration id the package hands out.
  static std::string RegistrationId();

 private:
  enum class EventKind { Initialized, Clicked, Received, RegistrationId };
  struct PendingEvent {
    std::uint64_t askedInFrame;
    EventKind kind;
    std::vector<ReceivedNotification> notifications;
  };

  void Add(std::int64_t fireAtTicks, int intervalSeconds, const NotificationContent& content);
  void ReadFile();
  void WriteFile();
  // Takes out (or moves to their next repeat) the notifications due at `now`.
  std::vector<ReceivedNotification> TakeDue(std::int64_t now);
  static std::uint64_t Frame();

  std::filesystem::path filePath_;
  NotificationsFile file_;
  std::optional<NotificationInitOptions> options_;
  bool initialized_ = false;
  std::vector<PendingEvent> pending_;
  std::vector<ReceivedNotification> received_;
  bool writeFailureLogged_ = false;
};

}  // namespace engine
