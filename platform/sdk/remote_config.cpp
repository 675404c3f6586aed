#include "platform/sdk/remote_config.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/log.h"
#include "platform/engine/frame_drivers.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/player.h"
#include "platform/serialization/json.h"

namespace engine {

namespace {

using Values = std::map<std::string, std::string>;

// A wait longer than a day is as good as forever, and keeps the clock arithmetic in range.
constexpr double kLongestWaitSeconds = 24.0 * 60.0 * 60.0;

struct Outcome {
  RemoteFetchStatus status = RemoteFetchStatus::Faulted;
  Values values;
  std::string problem;  // why a fetch did not complete; logged on the main thread
};

Outcome Faulted(std::string problem) { return {RemoteFetchStatus::Faulted, {}, std::move(problem)}; }

Outcome ReadValues(const std::string& path) {
  if (path.empty()) return Faulted("no values file is set");
  std::optional<std::string> text;
  try {
    text = json::ReadFile(path);
  } catch (const std::exception& e) {
    return Faulted(fmt::format("the values file cannot be read: {}", e.what()));
  }
  if (!text) return Faulted(fmt::format("the values file '{}' does not exist", path));
  Outcome outcome{RemoteFetchStatus::Completed, {}, {}};
  std::string problem;
  if (!ParseRemoteValues(*text, outcome.values, problem)) {
    return Faulted(fmt::format("the values file '{}' {}", path, problem));
  }
  return outcome;
}

// What the server answers after its delay.
Outcome Answer(const RemoteConfigSettings& settings, bool noAnswer) {
  if (noAnswer) return Faulted(fmt::format("no answer within the time-out of {} s", settings.fetchTimeoutSeconds));
  switch (settings.behaviour) {
    case RemoteFetchBehaviour::Fail:
      return Faulted("the server refused the request");
    case RemoteFetchBehaviour::Cancel:
      return Outcome{RemoteFetchStatus::Canceled, {}, "the request was cancelled"};
    case RemoteFetchBehaviour::Answer:
    case RemoteFetchBehaviour::NoAnswer:
      break;
  }
  return ReadValues(settings.valuesFile);
}

}  // namespace

bool ParseRemoteValues(std::string_view text, std::map<std::string, std::string>& values, std::string& problem) {
  values.clear();
  const std::optional<json::Json> document = json::ParseObject(text, problem);
  if (!document) return false;
  for (const auto& [key, value] : document->items()) {
    if (value.is_null()) continue;
    values[key] = value.is_string() ? value.get<std::string>() : json::Dump(value);
  }
  return true;
}

const char* ToString(RemoteFetchStatus status) {
  switch (status) {
    case RemoteFetchStatus::Completed:
      return "Completed";
    case RemoteFetchStatus::Faulted:
      return "Faulted";
    case RemoteFetchStatus::Canceled:
      return "Canceled";
  }
  return "?";
}

// What the worker shares with the main thread: the stop request and the "outcome posted" flag.
// On a manual clock the worker waits in game time instead: the frames tell it when its time has
// come (due), and hand it the announced completion it posts through.
struct FetchControl {
  std::mutex mutex;
  std::condition_variable changed;
  bool stop = false;
  bool answered = false;
  bool gameClock = false;
  double dueAt = 0.0;  // the player's unscaled time the answer is due at
  bool due = false;
  MainThreadQueue::Handover handover;
};

namespace {

// The fetches waiting for game time, main thread only.
std::vector<std::weak_ptr<FetchControl>>& GameClockWaits() {
  static std::vector<std::weak_ptr<FetchControl>> waits;
  return waits;
}

void MakeDue(FetchControl& control, bool announce) {
  {
    std::lock_guard lock(control.mutex);
    control.due = true;
    if (announce) control.handover = MainThreadQueue::Main().Expect();
  }
  control.changed.notify_all();
}

// Lets go of the fetches whose time the frames have reached.
void ReleaseDueFetches(bool all) {
  auto& waits = GameClockWaits();
  if (waits.empty()) return;
  const Player* player = Player::Current();
  const double now = player != nullptr ? player->UnscaledTimeExact() : 0.0;
  std::erase_if(waits, [&](const std::weak_ptr<FetchControl>& weak) {
    const std::shared_ptr<FetchControl> control = weak.lock();
    if (!control) return true;
    // A torn-down player lets its waits go as they are: nothing drains for them any more.
    if (all) {
      MakeDue(*control, false);
      return true;
    }
    if (now + 1e-9 < control->dueAt) return false;
    MakeDue(*control, true);
    return true;
  });
}

const bool kFetchesDrivenByFrames = FrameDrivers::Add(FrameDriver{
    nullptr,
    [](float, float) { ReleaseDueFetches(false); },
    [] { ReleaseDueFetches(true); },
});

}  // namespace

// The service's main-thread state. The worker never holds it, so it is always destroyed (and its
// worker joined) on the main thread.
struct RemoteConfig::Core {
  std::thread worker;
  std::shared_ptr<FetchControl> control;
  bool fetching = false;
  FetchCallback callback;
  std::optional<Values> fetched;  // completed but not activated yet
  Values active;
  int fetchCount = 0;
  double lastCacheExpiration = 0.0;

  ~Core() { StopWorker(); }

  void StopWorker() {
    if (control) {
      {
        std::lock_guard lock(control->mutex);
        control->stop = true;
      }
      control->changed.notify_all();
    }
    JoinWorker();
  }

  void JoinWorker() {
    if (worker.joinable()) worker.join();
  }

  void Complete(Outcome outcome) {
    // The worker posted this as its last act; it is ending now.
    JoinWorker();
    control.reset();
    fetching = false;
    if (outcome.status == RemoteFetchStatus::Completed) {
      fetched = std::move(outcome.values);
    } else {
      Log::Warning(fmt::format("[RemoteConfig] FetchAsync() - the fetch ended {}: {}", ToString(outcome.status),
                               outcome.problem));
    }
    // Taken out first: the callback may start the next fetch.
    FetchCallback done = std::exchange(callback, nullptr);
    if (done) done(outcome.status);
  }
};

RemoteConfig& RemoteConfig::Shared() {
  // The queue is made first so that it outlives the service at exit, while its worker may post.
  MainThreadQueue::Main();
  static RemoteConfig shared;
  return shared;
}

void RemoteConfig::ResetShared() {
  RemoteConfig& s = Shared();
  s.ResetRuntimeState();
  s.settings_ = RemoteConfigSettings{};
}

void RemoteConfig::ResetSharedRuntimeState() { Shared().ResetRuntimeState(); }

RemoteConfig::RemoteConfig() : RemoteConfig(RemoteConfigSettings{}) {}

RemoteConfig::RemoteConfig(RemoteConfigSettings settings) : core_(std::make_shared<Core>()) {
  (void)kFetchesDrivenByFrames;
  Configure(std::move(settings));
}

RemoteConfig::~RemoteConfig() = default;

void RemoteConfig::Validate(double seconds, const char* what) {
  if (!std::isfinite(seconds) || seconds < 0.0) {
    throw std::invalid_argument(fmt::format("[RemoteConfig] {} must be a finite number of seconds, 0 or more", what));
  }
}

void RemoteConfig::Configure(RemoteConfigSettings settings) {
  Validate(settings.responseDelaySeconds, "the response delay");
  Validate(settings.fetchTimeoutSeconds, "the fetch time-out");
  settings_ = std::move(settings);
}

void RemoteConfig::SetValuesFile(std::string path) { settings_.valuesFile = std::move(path); }

void RemoteConfig::SetResponseDelay(double seconds) {
  Validate(seconds, "the response delay");
  settings_.responseDelaySeconds = seconds;
}

void RemoteConfig::SetFetchTimeout(double seconds) {
  Validate(seconds, "the fetch time-out");
  settings_.fetchTimeoutSeconds = seconds;
}

void RemoteConfig::SetBehaviour(RemoteFetchBehaviour behaviour) { settings_.behaviour = behaviour; }

void RemoteConfig::FetchAsync(double cacheExpirationSeconds, FetchCallback onComplete) {
  std::weak_ptr<Core> weak = core_;
  if (core_->fetching) {
    // Like a second request to a busy SDK: refused, on a later frame as every answer comes.
    MainThreadQueue::Main().Post([weak, onComplete = std::move(onComplete)] {
      if (weak.expired()) return;
      Log::Warning("[RemoteConfig] FetchAsync() - a fetch is already running; this one ended Faulted");
      if (onComplete) onComplete(RemoteFetchStatus::Faulted);
    });
    return;
  }
  Core& core = *core_;
  core.JoinWorker();
  core.fetching = true;
  core.callback = std::move(onComplete);
  ++core.fetchCount;
  core.lastCacheExpiration = cacheExpirationSeconds;
  auto control = std::make_shared<FetchControl>();
  core.control = control;

  const RemoteConfigSettings settings = settings_;
  const bool noAnswer = settings.behaviour == RemoteFetchBehaviour::NoAnswer ||
                        settings.responseDelaySeconds > settings.fetchTimeoutSeconds;
  const double wait =
      std::min(noAnswer ? settings.fetchTimeoutSeconds : settings.responseDelaySeconds, kLongestWaitSeconds);
  // On a manual clock the server's delay passes with the frames, as everything else in the game does.
  if (const Player* player = Player::Current(); player != nullptr && player->GetClock() == Player::Clock::Manual) {
    control->gameClock = true;
    control->dueAt = player->UnscaledTimeExact() + wait;
    if (wait <= 0.0) {
      MakeDue(*control, true);
    } else {
      GameClockWaits().push_back(control);
    }
  }
  core.worker = std::thread([weak, control, settings, noAnswer, wait] {
    MainThreadQueue::Handover handover;
    {
      std::unique_lock lock(control->mutex);
      bool stopped;
      if (control->gameClock) {
        control->changed.wait(lock, [&] { return control->stop || control->due; });
        stopped = control->stop;
      } else {
        stopped = control->changed.wait_for(lock, std::chrono::duration<double>(wait), [&] { return control->stop; });
      }
      handover = std::move(control->handover);
      if (stopped) return;
    }
    // Nothing may leave the worker (that ends the program): whatever goes wrong is a failed fetch.
    Outcome outcome;
    try {
      outcome = Answer(settings, noAnswer);
    } catch (const std::exception& e) {
      outcome = Faulted(std::string("the answer could not be read: ") + e.what());
    } catch (...) {
      outcome = Faulted("the answer could not be read");
    }
    try {
      handover.Post([weak, outcome = std::move(outcome)]() mutable {
        if (auto core = weak.lock()) core->Complete(std::move(outcome));
      });
    } catch (const std::exception& e) {
      // Out of memory: no completion can be handed over, so the fetch stays open until a reset.
      Log::Error(std::string("[RemoteConfig] FetchAsync() - the answer could not be handed over: ") + e.what());
    }
    {
      std::lock_guard lock(control->mutex);
      control->answered = true;
    }
    control->changed.notify_all();
  });
}

bool RemoteConfig::Activate() {
  if (!core_->fetched) return false;
  core_->active = std::move(*core_->fetched);
  core_->fetched.reset();
  return true;
}

std::string RemoteConfig::GetValue(const std::string& key) const {
  auto it = core_->active.find(key);
  return it == core_->active.end() ? std::string() : it->second;
}

bool RemoteConfig::IsFetching() const { return core_->fetching; }
int RemoteConfig::FetchCount() const { return core_->fetchCount; }
double RemoteConfig::LastCacheExpiration() const { return core_->lastCacheExpiration; }

bool RemoteConfig::WaitForResponse(double maxSeconds) {
  std::shared_ptr<FetchControl> control = core_->control;
  if (!control) return true;
  Validate(maxSeconds, "the wait");
  std::unique_lock lock(control->mutex);
  return control->changed.wait_for(lock, std::chrono::duration<double>(std::min(maxSeconds, kLongestWaitSeconds)),
                                   [&] { return control->answered; });
}

void RemoteConfig::ResetRuntimeState() {
  // The old core stops and joins its worker as it goes; completions it posted find it gone.
  core_ = std::make_shared<Core>();
}

}  // namespace engine
