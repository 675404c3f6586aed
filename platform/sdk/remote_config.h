#pragma once
// The remote-configuration part of the analytics SDK, in process. The "server" is a JSON file whose
// top-level members are the keys; a string member is delivered as its text, any other member as
// its compact JSON text (so {"banner_min_lvl": 2, "version": {...}} serves "2" and the object's
// text), and a null member as no value.
//
// A fetch runs on a worker thread of its own (joined, never detached): it waits the response delay
// (in real time, or in game time while the engine player runs on its manual clock: the frames let
// it go once their unscaled time has passed the delay, and the next frame waits for its answer),
// reads and parses the file, and hands its outcome to the main thread through
// engine::MainThreadQueue, so the completion callback always runs on the main thread during a later
// frame's drain, never inside FetchAsync. Fetched values are not seen by reads until Activate().
//
// Every fetch ends. It completes when the file is read; it ends faulted when no file is set, the
// file is missing, is not a JSON object or is beyond what the JSON reader takes (engine::json's
// size and nesting limits), when anything else goes wrong on the worker (nothing thrown there
// leaves it), or when the behaviour says Fail; cancelled when it says
// Cancel. A fetch that gets no answer within the fetch time-out (behaviour NoAnswer, or a response
// delay longer than the time-out) ends faulted once the time-out has passed: the time-out is the
// service's own.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class RemoteFetchStatus { Completed, Faulted, Canceled };

const char* ToString(RemoteFetchStatus status);

// The values of the text of a values file, as a fetch serves them (above). False, with `values`
// empty and what is wrong in `problem` ("is not JSON: ...", "is not a JSON object"), otherwise.
bool ParseRemoteValues(std::string_view text, std::map<std::string, std::string>& values, std::string& problem);

// What the server does with the next fetches; tests script failures with it.
enum class RemoteFetchBehaviour {
  Answer,    // serves the values file after the response delay
  Fail,      // ends faulted after the response delay
  Cancel,    // ends cancelled after the response delay
  NoAnswer,  // never answers: the fetch time-out ends it, faulted
};

struct RemoteConfigSettings {
  std::string valuesFile;              // the server's values; empty until the game or the app sets one
  double responseDelaySeconds = 0.25;  // time before the server answers
  double fetchTimeoutSeconds = 10.0;   // time after which an unanswered fetch ends faulted
  RemoteFetchBehaviour behaviour = RemoteFetchBehaviour::Answer;
};

// What the game uses of the service.
class IRemoteConfig {
 public:
  using FetchCallback = std::function<void(RemoteFetchStatus)>;

  virtual ~IRemoteConfig() = default;

  // Starts a fetch; a cache age of zero asks the server every time. The callback runs once, on the
  // main thread, when the fetch ends.
  virtual void FetchAsync(double cacheExpirationSeconds, FetchCallback onComplete) = 0;
  // Makes the values of the last completed fetch the ones reads return. False when no fetched
  // values were waiting.
  virtual bool Activate() = 0;
  // The active value's text; empty when the service holds nothing for the key.
  virtual std::string GetValue(const std::string& key) const = 0;
};

class RemoteConfig final : public IRemoteConfig {
 public:
  // The process-wide service the game talks to.
  static RemoteConfig& Shared();
  // Everything back to a new service: the settings too. Tests start from here.
  static void ResetShared();
  // What a run accumulates (the running fetch, fetched and active values, counters) is dropped;
  // the settings the program chose (values file, delay, time-out) stay.
  static void ResetSharedRuntimeState();

  RemoteConfig();
  explicit RemoteConfig(RemoteConfigSettings settings);
  // Stops a running fetch's worker (its completion is dropped) and joins it.
  ~RemoteConfig() override;
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  // Settings are read when a fetch starts; a change reaches the next fetch. Negative or
  // non-finite durations are refused (std::invalid_argument).
  const RemoteConfigSettings& Settings() const { return settings_; }
  void Configure(RemoteConfigSettings settings);
  void SetValuesFile(std::string path);
  void SetResponseDelay(double seconds);
  void SetFetchTimeout(double seconds);
  void SetBehaviour(RemoteFetchBehaviour behaviour);

  // IRemoteConfig. Main thread only. A fetch asked for while one is running ends faulted (its
  // callback on a later frame too) and leaves the running one alone.
  void FetchAsync(double cacheExpirationSeconds, FetchCallback onComplete) override;
  bool Activate() override;
  std::string GetValue(const std::string& key) const override;

  // ---- for tests and tools (main thread) ----
  // A fetch has started and its completion has not run yet.
  bool IsFetching() const;
  int FetchCount() const;
  double LastCacheExpiration() const;
  // Blocks until the running fetch's worker has handed its outcome to the main thread, at most
  // maxSeconds of real time; true when it has (or no worker is running). The completion itself
  // still waits for the next drain.
  bool WaitForResponse(double maxSeconds);
  // Drops the running fetch and every value; keeps the settings.
  void ResetRuntimeState();

 private:
  struct Core;

  static void Validate(double seconds, const char* what);

  RemoteConfigSettings settings_;
  std::shared_ptr<Core> core_;  // replaced on a reset, so completions still queued find it gone
};

}  // namespace engine
