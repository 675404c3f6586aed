/*
 * Chooses which presets to schedule, hands them to the notification package and keeps what the
 * package reports back. Awake connects the handlers and starts the package; its initialised signal
 * leads to a cancel-all and the game-start pass, while pause and resume schedule and cancel the
 * background presets. A pass picks entries in RescheduleNotifications, and the
 * ScheduleNotification overloads check readiness and time before they build the content. Clicks
 * and push tokens are stored first and then resolve a promise if one was asked for, so the report
 * and the request may come in either order.
 */
#include "services/notifications/notifications_manager.h"

#include <cstdlib>
#include <stdexcept>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/clock.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/sdk/local_notifications.h"
#include "services/notifications/local_notification_preset.h"

namespace zindle {

namespace {

constexpr const char* kManagerTag = "[NotificationsManager] ";

// A function-local static is built on the first call, so no static initialisation order can reach
// the token before it exists.
std::string& SharedPushToken() {
  static std::string token;
  return token;
}

// Initialised for its side effect, registering the reset. The lambda empties the string in place,
// so references handed out by PushToken stay valid.
const bool kPushTokenReset =
    DomainReloadHandler::RegisterClearOnReload("NotificationsManager::_pushToken", [] { SharedPushToken().clear(); });

// Slots of the manager's package handlers.
enum NotificationSlot : int { kClickedSlot = 1, kReceivedSlot, kRegistrationSlot, kInitializedSlot };

// Every kind but Utc is passed on as not UTC, the same split ToUtcTicks makes.
engine::NotificationDate ToPackageDate(const DateTime& at) {
  return engine::NotificationDate{at.Ticks(), at.Kind() == DateTimeKind::Utc};
}

// With a device offset of +2 h, local 12:00 becomes 10:00 UTC. The saturating subtraction keeps
// dates at the end of the tick range from wrapping.
std::int64_t ToUtcTicks(const DateTime& at) {
  // An unspecified time is taken as the device's local time, as the phone takes it.
  return at.Kind() == DateTimeKind::Utc ? at.Ticks()
                                        : engine::clock_ticks::SaturatingSub(at.Ticks(), engine::Clock::LocalOffsetTicks());
}

}  // namespace

// Gives a reference to the shared string, so a later registration or reset changes what the holder
// sees.
const std::string& NotificationsManager::PushToken() {
  (void)kPushTokenReset;
  return SharedPushToken();
}

// Clears the shared string only; a promise an instance has already made keeps its state.
void NotificationsManager::ResetClassState() { SharedPushToken().clear(); }

engine::ILocalNotificationsSdk& NotificationsManager::PackageInUse() const {
  return Package != nullptr ? *Package : engine::LocalNotifications::Shared();
}

bool NotificationsManager::PackageReady() const { return PackageInUse().IsInitialized(); }

// ---- lifecycle ----

void NotificationsManager::Awake() {
  AServiceManager<NotificationsManager>::Awake();
  // Read once here: a manager that wakes disabled connects nothing, and switching Enabled on later
  // does not connect it.
  if (!Enabled) return;
  // The handlers are connected before Initialize, the last step, so a package that reports from
  // inside that call is still heard.
  engine::ILocalNotificationsSdk& package = PackageInUse();
  // Package is a public field and may change later; OnDestroy has to disconnect from the object
  // that was really connected.
  _subscribedTo = &package;
  package.OnNotificationClicked.Connect(this, engine::SlotId{kClickedSlot},
                                        [this](const engine::ReceivedNotification& n) { OnNotificationClicked(n); });
  package.OnNotificationsReceived.Connect(
      this, engine::SlotId{kReceivedSlot},
      [this](const std::vector<engine::ReceivedNotification>& list) { OnReceivedNotifications(list); });
  // Whatever RegisterForPush says: whether a token comes is the package's business.
  package.OnRegistrationIdReceived.Connect(
      this, engine::SlotId{kRegistrationSlot},
      [this](const std::string& provider, const std::string& id) { OnRegistrationIdReceived(provider, id); });
  package.OnInitialized.Connect(this, engine::SlotId{kInitializedSlot}, [this] { OnInitialized(); });
  package.Initialize(engine::NotificationInitOptions{true, 0, false});
}

void NotificationsManager::OnDestroy() {
  // Null when Awake connected nothing. The handlers capture this, so they must be gone before the
  // manager is.
  if (_subscribedTo != nullptr) {
    _subscribedTo->OnNotificationClicked.DisconnectAll(this);
    _subscribedTo->OnNotificationsReceived.DisconnectAll(this);
    _subscribedTo->OnRegistrationIdReceived.DisconnectAll(this);
    _subscribedTo->OnInitialized.DisconnectAll(this);
    _subscribedTo = nullptr;
  }
  AServiceManager<NotificationsManager>::OnDestroy();
}

void NotificationsManager::OnApplicationPause(bool paused) {
  if (!Enabled) return;
  if (paused) {
    RescheduleNotifications(ScheduleModes::OnSwitchToBackground);
  } else {
    CancelNotificationInMode(ScheduleModes::OnSwitchToBackground);
  }
}

void NotificationsManager::OnInitialized() { CancelAllAndScheduleGameStart(); }

void NotificationsManager::CancelAllAndScheduleGameStart() {
  if (!Enabled || !PackageReady()) return;
  // The cancel has to come before the pass, or it would remove the notifications just scheduled.
  PackageInUse().CancelAll();
  RescheduleNotifications(ScheduleModes::OnGameStart);
}

// ---- scheduling ----

void NotificationsManager::RescheduleNotifications(ScheduleModes mode) {
  // First delays of the entries accepted in this pass, against which later entries are spaced.
  std::vector<int> chosen;
  for (const NotificationProbability& entry : NotificationPresetsByPriority) {
    ALocalNotificationPreset* preset = entry.Notification.Get();
    if (preset == nullptr || preset->ScheduleMode != mode) continue;
    // The comparison is strict, so a chance of 0 never skips; with 0.25, draws from 0 up to just
    // below 0.25 skip. A skipped preset is not asked for a setup.
    if (engine::Random::Value() < entry.ChanceToSkip) continue;
    // Fresh for each entry, so one preset's user data cannot reach the next.
    std::optional<NotificationOptions> options;
    const std::optional<ScheduleSetup> setup = preset->OnRescheduleRequest(options);
    if (!setup) continue;
    // Only this entry's own minimum is applied. With 60 and 100 already chosen and a minimum of
    // 30, a trigger at 80 is dropped, being 20 from both, while 130 stays, since a distance of
    // exactly 30 is enough.
    if (entry.MinSecondsFromOtherNotifications > 0) {
      bool tooClose = false;
      for (const int c : chosen) {
        // In 64 bits: two triggers at the ends of the int range must not overflow their distance.
        const long long distance = std::llabs(static_cast<long long>(c) - setup->FirstTriggerInSeconds);
        if (distance < entry.MinSecondsFromOtherNotifications) {
          tooClose = true;
          break;
        }
      }
      if (tooClose) continue;
    }
    // Entries with no minimum of their own are recorded too, so later ones still keep their
    // distance from them.
    chosen.push_back(setup->FirstTriggerInSeconds);
    ScheduleNotification(preset, setup->Type, setup->FirstTriggerInSeconds, setup->FirstTrigger,
                         setup->IntervalSeconds, options);
  }
}

void NotificationsManager::CancelNotificationInMode(ScheduleModes mode) {
  if (!PackageReady()) return;
  for (const NotificationProbability& entry : NotificationPresetsByPriority) {
    const ALocalNotificationPreset* preset = entry.Notification.Get();
    // Cancels every preset of the mode by id, whether or not the last pass chose it, because the
    // choice is not remembered.
    if (preset != nullptr && preset->ScheduleMode == mode) PackageInUse().Cancel(preset->UniqueID);
  }
}

ALocalNotificationPreset* NotificationsManager::GetNotificationPresetByID(int uniqueID) const {
  for (const NotificationProbability& entry : NotificationPresetsByPriority) {
    ALocalNotificationPreset* preset = entry.Notification.Get();
    // Ids should be unique in the list: with a shared one, a click goes to the earlier entry and
    // cancelling either preset cancels that id for both.
    if (preset != nullptr && preset->UniqueID == uniqueID) return preset;
  }
  return nullptr;
}

void NotificationsManager::ScheduleNotification(ALocalNotificationPreset* preset, ScheduleTypes type,
                                                int firstTriggerInSeconds, const DateTime& firstTrigger,
                                                int intervalSeconds, const std::optional<NotificationOptions>& options) {
  // There is no default case, so a compiler can warn about a type added without a branch. A value
  // outside the enumerators, such as 4, falls through to the throw.
  switch (type) {
    case ScheduleTypes::SingleAfterSeconds:
      return ScheduleNotification(preset, firstTriggerInSeconds, options);
    case ScheduleTypes::SingleByDateTime:
      return ScheduleNotification(preset, firstTrigger, options);
    case ScheduleTypes::RepeatingAfterSeconds:
      return ScheduleNotificationRepeating(preset, firstTriggerInSeconds, intervalSeconds, options);
    case ScheduleTypes::RepeatingByDateTime:
      return ScheduleNotificationRepeating(preset, firstTrigger, intervalSeconds, options);
  }
  throw std::out_of_range(std::string(kManagerTag) + "ScheduleNotification() - type " +
                          std::to_string(static_cast<int>(type)) + " is not a schedule type");
}

bool NotificationsManager::IsInFuture(const ALocalNotificationPreset& preset, int seconds) {
  // Zero passes as a trigger due now; only a negative delay is refused.
  if (seconds >= 0) return true;
  engine::Log::Warning(std::string(kManagerTag) + "notification " + std::to_string(preset.UniqueID) + " asked for " +
                       std::to_string(seconds) + " s, in the past: not scheduled");
  return false;
}

bool NotificationsManager::IsInFuture(const ALocalNotificationPreset& preset, const DateTime& at) {
  // Both sides are UTC. At an offset of +2 h, local 12:00 is already past at 11:00 UTC, although
  // its raw ticks look an hour ahead.
  if (ToUtcTicks(at) >= engine::Clock::UtcNowTicks()) return true;
  engine::Log::Warning(std::string(kManagerTag) + "notification " + std::to_string(preset.UniqueID) + " asked for " +
                       at.ToRoundTripString() + ", in the past: not scheduled");
  return false;
}

engine::NotificationContent NotificationsManager::ContentOf(ALocalNotificationPreset& preset,
                                                            const std::optional<NotificationOptions>& options) const {
  engine::NotificationContent content;
  // Title first: a rotating preset picks its pair there.
  content.title = preset.GetLocalizedTitleString();
  content.text = preset.GetLocalizedTextString();
  // The id ties the notification to its preset: cancelling uses it, and a reported click is
  // matched by it.
  content.id = preset.UniqueID;
  if (options) content.userData = *options;
  content.profile = preset.NotificationProfile;
  content.badgeNumber = -1;
  return content;
}

void NotificationsManager::ScheduleNotification(ALocalNotificationPreset* preset, int triggerInSeconds,
                                                const std::optional<NotificationOptions>& options) {
  // The order matters: the null test protects the dereference in IsInFuture, and all the checks
  // come before ContentOf, because reading the texts can move a rotating preset on. A dropped
  // request leaves the rotation where it was.
  if (preset == nullptr || !PackageReady() || !IsInFuture(*preset, triggerInSeconds)) return;
  PackageInUse().ScheduleOnce(triggerInSeconds, ContentOf(*preset, options));
}

void NotificationsManager::ScheduleNotification(ALocalNotificationPreset* preset, const DateTime& triggerDateTime,
                                                const std::optional<NotificationOptions>& options) {
  if (preset == nullptr || !PackageReady() || !IsInFuture(*preset, triggerDateTime)) return;
  // The package gets the date in its own kind, not the UTC ticks used for the check.
  PackageInUse().ScheduleOnce(ToPackageDate(triggerDateTime), ContentOf(*preset, options));
}

void NotificationsManager::ScheduleNotificationRepeating(ALocalNotificationPreset* preset, int triggerInSeconds,
                                                         int intervalSeconds,
                                                         const std::optional<NotificationOptions>& options) {
  // Only the first trigger is checked against the present; the interval is passed on as given.
  if (preset == nullptr || !PackageReady() || !IsInFuture(*preset, triggerInSeconds)) return;
  PackageInUse().ScheduleRepeating(triggerInSeconds, intervalSeconds, ContentOf(*preset, options));
}

void NotificationsManager::ScheduleNotificationRepeating(ALocalNotificationPreset* preset,
                                                         const DateTime& triggerDateTime, int intervalSeconds,
                                                         const std::optional<NotificationOptions>& options) {
  if (preset == nullptr || !PackageReady() || !IsInFuture(*preset, triggerDateTime)) return;
  PackageInUse().ScheduleRepeating(ToPackageDate(triggerDateTime), intervalSeconds, ContentOf(*preset, options));
}

void NotificationsManager::ScheduleNotification(LocalAutoNotificationPreset* preset,
                                                const std::optional<NotificationOptions>& options) {
  // Checked here because the setup is read from the preset before another overload could test for
  // null.
  if (preset == nullptr) return;
  const ScheduleSetup& setup = preset->ScheduleSetup;
  ScheduleNotification(preset, setup.Type, setup.FirstTriggerInSeconds, setup.FirstTrigger, setup.IntervalSeconds,
                       options);
}

// ---- what the package reports ----

Promise<engine::Ref<ALocalNotificationPreset>> NotificationsManager::WhenNotificationClicked() {
  // Made once, so all callers share one promise, and one who asks after a matched click still gets
  // its preset.
  if (!_whenNotificationClicked) {
    _whenNotificationClicked = Promise<engine::Ref<ALocalNotificationPreset>>::Create();
    CheckClickedNotification();
  }
  return _whenNotificationClicked;
}

Promise<std::string> NotificationsManager::WhenPushTokenReceived() {
  if (!_whenPushTokenReceived) {
    _whenPushTokenReceived = Promise<std::string>::Create();
    // An empty string counts as no token, and the promise then stays pending until a registration
    // arrives.
    if (!PushToken().empty()) _whenPushTokenReceived.Resolve(PushToken());
  }
  return _whenPushTokenReceived;
}

void NotificationsManager::OnNotificationClicked(const engine::ReceivedNotification& notification) {
  // Kept even when nobody has asked yet or no entry matches; a later click replaces it.
  _clickedNotification = notification;
  CheckClickedNotification();
}

void NotificationsManager::CheckClickedNotification() {
  // Called from both sides, the click and the first request, and goes on only once both are there.
  if (!_clickedNotification || !_whenNotificationClicked) return;
  // A click whose id is not in the list leaves the promise pending, so a later matching click can
  // still resolve it.
  if (ALocalNotificationPreset* preset = GetNotificationPresetByID(_clickedNotification->id)) {
    // A resolved promise ignores later clicks.
    _whenNotificationClicked.Resolve(engine::Ref<ALocalNotificationPreset>(preset));
  }
}

void NotificationsManager::OnReceivedNotifications(const std::vector<engine::ReceivedNotification>& notifications) {
  // Each report replaces the earlier list instead of adding to it.
  _receivedNotifications = notifications;
}

void NotificationsManager::OnRegistrationIdReceived(const std::string&, const std::string& registrationId) {
  // Stored before the promise resolves, so a continuation that reads PushToken finds the new
  // token.
  SharedPushToken() = registrationId;
  if (_whenPushTokenReceived) _whenPushTokenReceived.Resolve(registrationId);
}

}  // namespace zindle
