#pragma once
// The run's one remote-configuration fetch, and value requests by key: answered at once once the
// fetch has ended, otherwise queued (in arrival order) until it ends. The save load waits for the
// end of the fetch, so requests made after start-up are answered at once.
//
// Main thread only. The service answers on the main thread (its completion comes through the
// main-thread queue), so the state and the queue need no lock.
//
// A reader's callback that throws is logged and the others still get their answers: one malformed
// remote value must not leave the readers queued behind it unanswered.

#include <functional>
#include <string>
#include <vector>

#include "gameplay/remote/remote_config_value.h"
#include "platform/sdk/remote_config.h"

namespace zindle {

class RemoteConfigFetcher {
 public:
  enum class FetchState { Initial = 0, Fetching = 1, Successful = 2, Failed = 3 };

  using ResultCallback = std::function<void(const RemoteConfigValue&)>;

  static FetchState CurrentState() { return _currentState; }

  // Starts the fetch (cache age zero: the values come from the server) and moves to Fetching. The
  // run has one fetch: a call after the first is logged and ignored. The service's values file is
  // the program's to choose.
  static void Fetch();

  // Answers the request with the service's current value for `id`: at once (true) when the fetch
  // has ended, else when it ends (false). A null callback reads nothing and returns true.
  static bool GetValue(const std::string& id, ResultCallback resultCallback);

  // The end of the fetch: Successful (the fetched values activated) or Failed (reads return what
  // the service already held), then every queued request is answered in arrival order and the
  // queue emptied.
  static void OnFetchComplete(bool success);

  // The service asked: the shared stand-in unless another was set (tests, tools); null goes back
  // to the shared one. The service must outlive its use here.
  static engine::IRemoteConfig& Service();
  static void SetService(engine::IRemoteConfig* service);

  // Back to Initial with no queued request and the shared service (run by the reload reset).
  static void Reset();

  // Requests waiting for the end of the fetch.
  static int QueuedRequestCount() { return static_cast<int>(CallbacksOnFetchFinished.size()); }

 private:
  static void Answer(const std::string& id, const ResultCallback& resultCallback);

  static FetchState _currentState;
  static std::vector<std::function<void()>> CallbacksOnFetchFinished;
  static engine::IRemoteConfig* _service;
  // Counts resets, so that the answer of a fetch made before one is not taken for the next run's.
  static unsigned _run;
};

const char* ToString(RemoteConfigFetcher::FetchState state);

}  // namespace zindle
