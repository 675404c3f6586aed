/*
 * Turns analytics calls into single-line JSON records and appends them in batches to a local file.
 * Each record goes both to lines_, the history kept in memory, and to pending_, which Flush
 * empties into the file when it grows long enough, on pause, on quit and when the player is torn
 * down. Alongside this it measures how long the game stays in the foreground and answers
 * dependency checks from Update, which the frame loop drives.
 */
#include "platform/sdk/analytics.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/frame_drivers.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"

namespace engine {

namespace {

// The device clock's UTC now to the millisecond, as ISO 8601.
std::string UtcNowText() {
  // Ticks since the Unix epoch become milliseconds, then whole seconds and a remainder: 1500 gives
  // 1970-01-01T00:00:01.500Z.
  const std::int64_t ms = clock_ticks::SaturatingSub(Clock::UtcNowTicks(), clock_ticks::UnixEpoch) / clock_ticks::PerMillisecond;
  const std::chrono::sys_seconds at{std::chrono::seconds(ms / 1000)};
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", at, ms % 1000);
}

// The time goes in last and, as the object keeps insertion order, ends the line. An indent of -1
// prints everything on one line and line breaks inside strings are escaped, so one record is one
// line of the file.
std::string Line(nlohmann::ordered_json object) {
  object["time"] = UtcNowText();
  // Invalid UTF-8 in a name or value is replaced rather than refused: the line must still be written.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json EventObject(const std::string& name) {
  nlohmann::ordered_json object;
  object["event"] = name;
  // Set even when no parameters follow, so an event without any still carries an empty object.
  object["params"] = nlohmann::ordered_json::object();
  return object;
}

nlohmann::ordered_json JsonNumber(double value) {
  // JSON has no NaN or infinity; such a value is kept as text rather than written as null.
  if (!std::isfinite(value)) return fmt::format("{}", value);
  return value;
}

const bool kAnalyticsDriven = FrameDrivers::Add(FrameDriver{
    nullptr,
    [](float, float) { Analytics::Shared().Update(); },
    [] {
      // Has to come before the reset, which throws away pending lines and the file path.
      Analytics::Shared().Flush();
      Analytics::ResetShared();
    },
});

}  // namespace

Analytics& Analytics::Shared() {
  (void)kAnalyticsDriven;
  static Analytics shared;
  return shared;
}

void Analytics::ResetShared() { Shared().Reset(); }

void Analytics::Reset() {
  dependencyStatus_ = AnalyticsDependencyStatus::Available;
  filePath_.clear();
  lines_.clear();
  pending_.clear();
  checks_.clear();
  foregroundSince_.reset();
  paused_ = false;
  failureLogged_ = false;
}

// Unscaled, so a foreground stretch goes on counting while the game's time scale is 0.
double Analytics::EngineTime() {
  const Player* p = Player::Current();
  return p != nullptr ? p->UnscaledTimeExact() : 0.0;
}

std::uint64_t Analytics::Frame() {
  const Player* p = Player::Current();
  return p != nullptr ? p->FrameCount() : 0;
}

std::filesystem::path Analytics::FilePath() const {
  if (!filePath_.empty()) return filePath_;
  return std::filesystem::path(Application::persistentDataPath()) / kFileName;
}

void Analytics::Add(std::string line) {
  // The foreground stretch counts from the first report of the run.
  if (!foregroundSince_ && !paused_) foregroundSince_ = EngineTime();
  lines_.push_back(line);
  pending_.push_back(std::move(line));
  // The threshold limits how many lines wait in memory, and so how many an abrupt end could lose.
  if (pending_.size() >= kFlushThreshold) Flush();
}

void Analytics::CheckAndFixDependenciesAsync(DependencyCallback onComplete) {
  checks_.push_back(Check{Frame(), std::move(onComplete)});
}

void Analytics::Update() {
  const std::uint64_t frame = Frame();
  std::vector<Check> due;
  // Due checks are moved out before any is called, because a callback may ask for another check
  // and so change checks_. A check asked for in this frame stays queued for a later one.
  std::erase_if(checks_, [&](Check& c) {
    if (c.askedInFrame >= frame) return false;
    due.push_back(std::move(c));
    return true;
  });
  for (Check& c : due) {
    if (!c.callback) continue;
    try {
      // Passes the status as it stands at delivery, not as it was when the check was asked for.
      c.callback(dependencyStatus_);
    } catch (const std::exception& e) {
      Log::Error(std::string("[Analytics] a dependency check callback failed: ") + e.what());
    }
  }
}

void Analytics::LogEvent(const std::string& name) { Add(Line(EventObject(name))); }

void Analytics::LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value) {
  nlohmann::ordered_json object = EventObject(name);
  object["params"][parameterName] = value;
  Add(Line(std::move(object)));
}

void Analytics::LogEvent(const std::string& name, const std::string& parameterName, double value) {
  nlohmann::ordered_json object = EventObject(name);
  object["params"][parameterName] = JsonNumber(value);
  Add(Line(std::move(object)));
}

void Analytics::LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) {
  nlohmann::ordered_json object = EventObject(name);
  object["params"][parameterName] = value;
  Add(Line(std::move(object)));
}

void Analytics::LogEvent(const std::string& name, const std::vector<AnalyticsSdkParameter>& parameters) {
  nlohmann::ordered_json object = EventObject(name);
  for (const AnalyticsSdkParameter& p : parameters) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // Only doubles can hold NaN or infinity, so only they go through JsonNumber. If two
          // parameters share a name, the later value replaces the earlier one.
          if constexpr (std::is_same_v<V, double>) {
            object["params"][p.name] = JsonNumber(v);
          } else {
            object["params"][p.name] = v;
          }
        },
        p.value);
  }
  Add(Line(std::move(object)));
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
  nlohmann::ordered_json object;
  object["user_property"] = name;
  object["value"] = value;
  Add(Line(std::move(object)));
}

void Analytics::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  nlohmann::ordered_json object;
  object["screen"] = screenName;
  object["class"] = screenClass;
  Add(Line(std::move(object)));
}

void Analytics::ReportEngagement() {
  if (!foregroundSince_) return;
  const double seconds = std::max(0.0, EngineTime() - *foregroundSince_);
  // Ends the stretch, so a quit straight after a pause finds nothing to report and the time is not
  // counted twice.
  foregroundSince_.reset();
  nlohmann::ordered_json object = EventObject(kEngagementEvent);
  // A stretch from 2.5 to 14.75 seconds is reported as 12250 milliseconds.
  object["params"][kEngagementParameter] = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
  std::string line = Line(std::move(object));
  // Stored directly rather than through Add, which would open a new foreground stretch when the
  // game is not paused.
  lines_.push_back(line);
  pending_.push_back(std::move(line));
}

void Analytics::OnApplicationPause(bool paused) {
  // A repeated notice is ignored; a second resume would otherwise restart the stretch and lose the
  // time already counted.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    ReportEngagement();
    Flush();
  } else {
    foregroundSince_ = EngineTime();
  }
}

void Analytics::OnApplicationQuit() {
  ReportEngagement();
  Flush();
}

bool Analytics::Flush() {
  if (pending_.empty()) return true;
  // Taken out before writing, so a failed batch is dropped from the file queue and not retried;
  // the history in lines_ still has it.
  std::vector<std::string> lines = std::move(pending_);
  pending_.clear();
  std::string failure;
  try {
    const std::filesystem::path path = FilePath();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) {
      for (const std::string& line : lines) out << line << '\n';
      // Pushes buffered text out now, so that a write error shows in the stream state tested next.
      out.flush();
    }
    if (!out) failure = "cannot append to " + path.string();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty()) return true;
  // Logged for the first failure only, until Reset clears the flag; otherwise an unwritable path
  // would log again with every batch.
  if (!failureLogged_) {
    failureLogged_ = true;
    Log::Error("[Analytics] the analytics log cannot be written, its lines are dropped: " + failure);
  }
  return false;
}

}  // namespace engine
