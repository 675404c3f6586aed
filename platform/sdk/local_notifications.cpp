/*
 * Keeps scheduled notifications in memory and in a JSON file, and announces them to subscribers
 * once their time has come. Initialize loads the file, collects what came due in the meantime and
 * queues events; Update delivers the events queued in an earlier frame and then queues what has
 * newly come due. initialized_ turns true only during that delivery, and until then Add and the
 * cancel calls change nothing. Scheduling, cancelling and firing share file_ and save it through
 * WriteFile. Fire times are held as UTC ticks.
 */
#include "platform/sdk/local_notifications.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/files.h"
#include "platform/engine/frame_drivers.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/system_info.h"
#include "platform/serialization/json.h"

namespace engine {

namespace {

const std::string kLogTag = "[LocalNotifications] ";

// ISO 8601 to the millisecond, from the calendar day rather than a clock duration: a file may
// hold any date from the year 1, whose nanoseconds since 1970 overflow.
std::string UtcText(std::int64_t ticks) {
  const std::int64_t ms = clock_ticks::ClampToDateRange(ticks) / clock_ticks::PerMillisecond;
  constexpr std::int64_t kMsPerDay = 86'400'000;
  const std::int64_t epochDay = clock_ticks::UnixEpoch / clock_ticks::PerDay;
  // Ticks count days from the year 1 and sys_days from 1970, so the days between the two are taken
  // off.
  const std::chrono::sys_days day{std::chrono::days(ms / kMsPerDay - epochDay)};
  const std::chrono::year_month_day date{day};
  // The milliseconds into the day: 24,000,000 gives hour 6, minute 400 % 60 = 40 and second 24,000
  // % 60 = 0, written 06:40:00.000.
  const std::int64_t t = ms % kMsPerDay;
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), t / 3'600'000,
                     t / 60'000 % 60, t / 1000 % 60, t % 1000);
}

json::Json StringMap(const std::map<std::string, std::string>& map) {
  json::Json object = json::Json::object();
  for (const auto& [key, value] : map) object[key] = value;
  return object;
}

// A member that is there must have the asked type; a missing one keeps the default.
template <class T>
bool ReadMember(const json::Json& object, const char* key, T& into, std::string& problem) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  // The type checks throw inside the try so that they and a failed conversion end in the same
  // message. Null is not treated as missing here: a null title makes the entry invalid.
  try {
    if constexpr (std::is_same_v<T, std::string>) {
      if (!it->is_string()) throw std::invalid_argument("not a string");
    } else if constexpr (std::is_integral_v<T>) {
      // A fraction such as 1.5 or a boolean is refused here instead of being converted to a whole
      // number.
      if (!it->is_number_integer()) throw std::invalid_argument("not a whole number");
    }
    into = it->get<T>();
  } catch (const std::exception& e) {
    problem = fmt::format("\"{}\" {}", key, e.what());
    return false;
  }
  return true;
}

bool ReadStringMap(const json::Json& object, const char* key, std::map<std::string, std::string>& into,
                   std::string& problem) {
  const auto it = object.find(key);
  // Null counts as missing, unlike in ReadMember.
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_object()) {
    problem = fmt::format("\"{}\" is not an object", key);
    return false;
  }
  // On failure the pairs read so far stay in `into`; that does no harm because the caller then
  // discards the whole notification.
  for (const auto& [k, v] : it->items()) {
    if (!v.is_string()) {
      problem = fmt::format("\"{}\".\"{}\" is not a string", key, k);
      return false;
    }
    into[k] = v.get<std::string>();
  }
  return true;
}

bool ReadEntry(const json::Json& e, ScheduledNotification& n, std::string& problem) {
  if (!e.is_object()) {
    problem = "not an object";
    return false;
  }
  // These two have no usable default; the other members may be absent.
  if (!e.contains("id") || !e.contains("fireAtTicks")) {
    problem = "\"id\" or \"fireAtTicks\" missing";
    return false;
  }
  NotificationContent& c = n.content;
  // The chain stops at the first member that fails, so `problem` names that one.
  if (!ReadMember(e, "id", c.id, problem) || !ReadMember(e, "title", c.title, problem) ||
      !ReadMember(e, "text", c.text, problem) || !ReadMember(e, "profile", c.profile, problem) ||
      !ReadMember(e, "badge", c.badgeNumber, problem) || !ReadMember(e, "fireAtTicks", n.fireAtTicks, problem) ||
      !ReadMember(e, "intervalSeconds", n.intervalSeconds, problem) ||
      !ReadMember(e, "scheduledAtTicks", n.scheduledAtTicks, problem) ||
      !ReadStringMap(e, "userData", c.userData, problem)) {
    return false;
  }
  if (const auto b = e.find("buttons"); b != e.end() && !b->is_null()) {
    if (!b->is_array()) {
      problem = "\"buttons\" is not a list";
      return false;
    }
    for (const json::Json& button : *b) {
      if (!button.is_string()) {
        problem = "\"buttons\" holds something other than text";
        return false;
      }
      c.buttons.push_back(button.get<std::string>());
    }
  }
  // The interval has the same limits as in Add. The fire time only has to be within the date
  // range: one already past is valid, as that is how TakeDue finds what came due between runs.
  if (n.fireAtTicks < 0 || n.fireAtTicks > clock_ticks::Max || n.intervalSeconds < 0 ||
      n.intervalSeconds > LocalNotifications::kMaxDelaySeconds) {
    problem = "a time or an interval out of range";
    return false;
  }
  return true;
}

// Registered during static initialisation; the callbacks lead to Update and to ResetShared of the
// shared instance.
const bool kNotificationsDriven = FrameDrivers::Add(FrameDriver{
    nullptr,
    [](float, float) { LocalNotifications::Shared().Update(); },
    [] { LocalNotifications::ResetShared(); },
});

}  // namespace

// Damage is handled at two levels. A document that cannot be parsed, or whose top members have the
// wrong type, fails as a whole and leaves `out` empty; a bad entry in the list is left out alone,
// with its index and reason added to `skipped` if the caller passed one.
bool ParseNotificationsFile(std::string_view text, NotificationsFile& out, std::string& problem,
                            std::vector<std::string>* skipped) {
  out = NotificationsFile{};
  const std::optional<json::Json> parsed = json::ParseObject(text, problem);
  if (!parsed) return false;
  const json::Json& doc = *parsed;
  NotificationsFile file;
  if (const auto click = doc.find("clickOnNextStart"); click != doc.end() && !click->is_null()) {
    // Unsigned values are tested as unsigned first: 18446744073709551615 read as a signed number
    // would become -1 and pass for an id.
    if (!click->is_number_integer() || (click->is_number_unsigned() && click->get<std::uint64_t>() > INT32_MAX) ||
        (!click->is_number_unsigned() && (click->get<std::int64_t>() < INT32_MIN || click->get<std::int64_t>() > INT32_MAX))) {
      problem = "\"clickOnNextStart\" is not a notification id";
      return false;
    }
    file.clickOnNextStart = click->get<int>();
  }
  if (const auto list = doc.find("scheduled"); list != doc.end() && !list->is_null()) {
    if (!list->is_array()) {
      problem = "\"scheduled\" is not a list";
      return false;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
      ScheduledNotification n;
      std::string why;
      if (ReadEntry((*list)[i], n, why)) {
        // The notification is filled in a local object, so a half-read entry does not reach the
        // list.
        file.scheduled.push_back(std::move(n));
      } else if (skipped != nullptr) {
        skipped->push_back(fmt::format("entry {}: {}", i, why));
      }
    }
  }
  out = std::move(file);
  return true;
}

// The counterpart of ParseNotificationsFile, and the member names must match those ReadEntry looks
// for. Of the times, only the tick counts are read back; editing "fireAt" or "scheduledAt" in the
// file has no effect.
std::string WriteNotificationsFile(const NotificationsFile& file) {
  json::Json doc = json::Json::object();
  json::Json list = json::Json::array();
  for (const ScheduledNotification& n : file.scheduled) {
    const NotificationContent& c = n.content;
    json::Json e = json::Json::object();
    e["id"] = c.id;
    e["title"] = c.title;
    e["text"] = c.text;
    e["userData"] = StringMap(c.userData);
    e["profile"] = c.profile;
    e["badge"] = c.badgeNumber;
    e["buttons"] = c.buttons;
    e["fireAt"] = UtcText(n.fireAtTicks);
    e["fireAtTicks"] = n.fireAtTicks;
    e["intervalSeconds"] = n.intervalSeconds;
    e["scheduledAt"] = UtcText(n.scheduledAtTicks);
    e["scheduledAtTicks"] = n.scheduledAtTicks;
    list.push_back(std::move(e));
  }
  doc["scheduled"] = std::move(list);
  if (file.clickOnNextStart) doc["clickOnNextStart"] = *file.clickOnNextStart;
  return json::Dump(doc, true) + "\n";
}

LocalNotifications& LocalNotifications::Shared() {
  (void)kNotificationsDriven;
  static LocalNotifications shared;
  return shared;
}

void LocalNotifications::ResetShared() { Shared().Reset(); }

// Forgets the state in memory, including a file path that was set; the file on disk is not
// touched, so a later Initialize can load it again.
void LocalNotifications::Reset() {
  filePath_.clear();
  file_ = NotificationsFile{};
  options_.reset();
  initialized_ = false;
  pending_.clear();
  received_.clear();
  writeFailureLogged_ = false;
}

std::uint64_t LocalNotifications::Frame() {
  const Player* p = Player::Current();
  // With no player, events are stamped 0 and Update also sees frame 0, so they wait until a player
  // counts frames.
  return p != nullptr ? p->FrameCount() : 0;
}

std::filesystem::path LocalNotifications::FilePath() const {
  if (!filePath_.empty()) return filePath_;
  return std::filesystem::path(Application::persistentDataPath()) / kFileName;
}

std::string LocalNotifications::RegistrationId() {
  return "local-" + SystemInfo::deviceUniqueIdentifier();
}

void LocalNotifications::ReadFile() {
  // Emptied first, so each early return below leaves nothing scheduled rather than old entries.
  file_ = NotificationsFile{};
  std::filesystem::path path;
  try {
    path = FilePath();
  } catch (const std::exception& e) {
    // No data directory: the package works in memory (the writes log why).
    Log::Warning(kLogTag + "no file to read: " + e.what());
    return;
  }
  std::optional<std::string> text;
  std::string problem;
  try {
    text = json::ReadFile(path);
  } catch (const std::exception& e) {
    problem = e.what();
  }
  // No text and no error means there is no file, as on a first run, which is not worth a warning.
  if (!text && problem.empty()) return;  // nothing scheduled yet
  std::vector<std::string> skipped;
  // A failed parse also leaves file_ empty, so the code below need not clear it.
  if (text && ParseNotificationsFile(*text, file_, problem, &skipped)) {
    for (const std::string& s : skipped) Log::Warning(kLogTag + path.string() + ": " + s + ", left out");
    return;
  }
  Log::Warning(kLogTag + path.string() + " " + problem + "; starting with nothing scheduled");
  // Kept once for whoever wants to look at it; the next write replaces the file.
  const std::filesystem::path backup = path.string() + ".bkp";
  try {
    // An existing copy is not overwritten, so the first damaged file is the one that stays.
    if (!files::Exists(backup) && files::Exists(path)) files::Copy(path, backup);
  } catch (const std::exception& e) {
    Log::Warning(kLogTag + "cannot keep a copy: " + e.what());
  }
}

// Failure does not reach the caller: the schedule goes on in memory. Since the whole of file_ is
// written each time, a later write that succeeds also saves the changes of one that failed. The
// error is logged once until Reset, as this runs on each change.
void LocalNotifications::WriteFile() {
  try {
    files::WriteAtomic(FilePath(), WriteNotificationsFile(file_));
  } catch (const std::exception& e) {
    if (!writeFailureLogged_) Log::Error(kLogTag + "cannot write what is scheduled: " + e.what());
    writeFailureLogged_ = true;
  }
}

// Queues its events in the order subscribers will see them: initialised, clicked, received,
// registration id. None is emitted inside the call. A call after initialisation has completed only
// replaces the options.
void LocalNotifications::Initialize(const NotificationInitOptions& options) {
  options_ = options;
  if (initialized_) return;
  ReadFile();
  const std::uint64_t frame = Frame();
  pending_.push_back(PendingEvent{frame, EventKind::Initialized, {}});
  if (file_.clickOnNextStart) {
    ReceivedNotification click;
    click.id = *file_.clickOnNextStart;
    // Must come before TakeDue, which removes one-time notifications that are due and with them
    // the title and text needed here. If the id is not found, the click is still reported, with
    // the id alone.
    for (const ScheduledNotification& n : file_.scheduled) {
      if (n.content.id != click.id) continue;
      click.title = n.content.title;
      click.text = n.content.text;
      click.userData = n.content.userData;
      click.profile = n.content.profile;
      break;
    }
    pending_.push_back(PendingEvent{frame, EventKind::Clicked, {std::move(click)}});
    // Cleared so that the next start does not report the same click; the WriteFile at the end
    // makes that last.
    file_.clickOnNextStart.reset();
  }
  std::vector<ReceivedNotification> away = TakeDue(Clock::UtcNowTicks());
  if (!away.empty()) pending_.push_back(PendingEvent{frame, EventKind::Received, std::move(away)});
  pending_.push_back(PendingEvent{frame, EventKind::RegistrationId, {}});
  WriteFile();
}

// Removes one-time notifications that are due, moves repeating ones forward and returns what to
// announce, in list order rather than by time.
std::vector<ReceivedNotification> LocalNotifications::TakeDue(std::int64_t now) {
  std::vector<ReceivedNotification> due;
  bool changed = false;
  for (auto it = file_.scheduled.begin(); it != file_.scheduled.end();) {
    if (it->fireAtTicks > now) {
      ++it;
      continue;
    }
    const NotificationContent& c = it->content;
    // Copied before the entry is erased below, since `c` refers into the list.
    due.push_back(ReceivedNotification{c.id, c.title, c.text, c.userData, c.profile});
    changed = true;
    if (it->intervalSeconds > 0) {
      // The next repeat after now: the ones missed meanwhile are shown once, as a phone does.
      const std::int64_t step = static_cast<std::int64_t>(it->intervalSeconds) * clock_ticks::PerSecond;
      // Always lands after now. With a fire time of 100 s, a step of 60 s and now at 250 s: 150 /
      // 60 + 1 = 3 steps, so the next is at 280 s. At exactly 160 s it is 2 steps, so 220 s.
      const std::int64_t missed = (now - it->fireAtTicks) / step + 1;
      it->fireAtTicks = clock_ticks::ClampToDateRange(clock_ticks::SaturatingAdd(it->fireAtTicks, missed * step));
      ++it;
    } else {
      it = file_.scheduled.erase(it);
    }
  }
  // During Initialize the flag is still false and the write is left to its last line, so the file
  // is written once there.
  if (changed && initialized_) WriteFile();
  return due;
}

void LocalNotifications::Update() {
  const std::uint64_t frame = Frame();
  std::vector<PendingEvent> due;
  // Due events are moved into their own list before any is emitted, so a subscriber that queues
  // further events does not disturb the loop below. An event stamped with the current frame stays
  // for the next one.
  std::erase_if(pending_, [&](PendingEvent& e) {
    if (e.askedInFrame >= frame) return false;
    due.push_back(std::move(e));
    return true;
  });
  for (PendingEvent& e : due) {
    // One try per event: a subscriber that throws does not keep the remaining events from being
    // delivered.
    try {
      switch (e.kind) {
        case EventKind::Initialized:
          // Set before the signal, so that a subscriber can schedule notifications from inside its
          // handler.
          initialized_ = true;
          OnInitialized.Emit();
          break;
        case EventKind::Clicked:
          // Initialize queues this kind with exactly one notification, so front() has something to
          // return.
          OnNotificationClicked.Emit(e.notifications.front());
          break;
        case EventKind::Received:
          // Recorded before the signal, so the list already includes these when subscribers run.
          received_.insert(received_.end(), e.notifications.begin(), e.notifications.end());
          OnNotificationsReceived.Emit(e.notifications);
          break;
        case EventKind::RegistrationId:
          OnRegistrationIdReceived.Emit(kPushProvider, RegistrationId());
          break;
      }
    } catch (const std::exception& ex) {
      Log::Error(kLogTag + std::string("a subscriber failed: ") + ex.what());
    }
  }
  if (!initialized_ || file_.scheduled.empty()) return;
  std::vector<ReceivedNotification> arrived = TakeDue(Clock::UtcNowTicks());
  // Stamped with this frame, so what arrives now is announced by the Update of a later frame.
  if (!arrived.empty()) pending_.push_back(PendingEvent{frame, EventKind::Received, std::move(arrived)});
}

// Removes only what is still scheduled. Notifications already taken by TakeDue and waiting in
// pending_ are still announced, and a scripted click stays.
void LocalNotifications::CancelAll() {
  if (!initialized_) return;
  file_.scheduled.clear();
  WriteFile();
}

void LocalNotifications::Cancel(int id) {
  if (!initialized_) return;
  // The file is written only if something was removed, so an unknown id costs no write.
  if (std::erase_if(file_.scheduled, [id](const ScheduledNotification& n) { return n.content.id == id; }) > 0) WriteFile();
}

// Every schedule call ends here with a UTC time; an interval of 0 means once. A time already past
// is accepted and fires at the next Update that checks.
void LocalNotifications::Add(std::int64_t fireAtTicks, int intervalSeconds, const NotificationContent& content) {
  if (!initialized_) {
    Log::Warning(kLogTag + fmt::format("not initialised: notification {} dropped", content.id));
    return;
  }
  if (intervalSeconds < 0 || intervalSeconds > kMaxDelaySeconds) {
    Log::Warning(kLogTag + fmt::format("notification {}: interval {} s refused", content.id, intervalSeconds));
    return;
  }
  const std::int64_t now = Clock::UtcNowTicks();
  if (fireAtTicks > clock_ticks::SaturatingAdd(now, kMaxDelaySeconds * clock_ticks::PerSecond)) {
    Log::Warning(kLogTag + fmt::format("notification {}: a date beyond {} refused", content.id, UtcText(now)));
    return;
  }
  // An id is scheduled at most once through this method: a new notification replaces the old one.
  // This comes after the refusals above, so a refused call leaves the earlier one in place.
  std::erase_if(file_.scheduled, [&](const ScheduledNotification& n) { return n.content.id == content.id; });
  file_.scheduled.push_back(ScheduledNotification{content, clock_ticks::ClampToDateRange(fireAtTicks), intervalSeconds, now});
  WriteFile();
}

void LocalNotifications::ScheduleOnce(int triggerInSeconds, const NotificationContent& content) {
  ScheduleRepeating(triggerInSeconds, 0, content);
}

void LocalNotifications::ScheduleOnce(NotificationDate at, const NotificationContent& content) {
  ScheduleRepeating(at, 0, content);
}

void LocalNotifications::ScheduleRepeating(int triggerInSeconds, int intervalSeconds, const NotificationContent& content) {
  // The seconds are widened before multiplying, so the product is computed in 64 bits. Negative
  // seconds give a time in the past, which Add accepts.
  const std::int64_t at = clock_ticks::SaturatingAdd(
      Clock::UtcNowTicks(), static_cast<std::int64_t>(triggerInSeconds) * clock_ticks::PerSecond);
  Add(at, intervalSeconds, content);
}

void LocalNotifications::ScheduleRepeating(NotificationDate at, int intervalSeconds, const NotificationContent& content) {
  // A local time loses its offset to become UTC: 12:00 at two hours ahead is stored as 10:00.
  const std::int64_t utc = at.isUtc ? at.ticks : clock_ticks::SaturatingSub(at.ticks, Clock::LocalOffsetTicks());
  Add(utc, intervalSeconds, content);
}

void LocalNotifications::ScriptClickOnNextStart(int id) {
  // The file may hold what an earlier run scheduled; keep it.
  if (!initialized_) ReadFile();
  // Takes effect at a later Initialize, which reads it from the file. The id is not checked
  // against the schedule.
  file_.clickOnNextStart = id;
  WriteFile();
}

}  // namespace engine
