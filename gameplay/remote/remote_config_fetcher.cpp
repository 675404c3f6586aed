/*
 * Makes a single configuration fetch per run and hands values to readers. Fetch moves the static
 * state from Initial to Fetching, and OnFetchComplete ends it as Successful or Failed; GetValue
 * answers directly in those end states and queues a closure before them. Both paths read the
 * service at the moment of answering and go through InvokeGuarded, so a reader that throws stops
 * neither the caller nor the rest of the queue.
 */
#include "gameplay/remote/remote_config_fetcher.h"

#include <exception>
#include <utility>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/log.h"

namespace zindle {

RemoteConfigFetcher::FetchState RemoteConfigFetcher::_currentState = RemoteConfigFetcher::FetchState::Initial;
std::vector<std::function<void()>> RemoteConfigFetcher::CallbacksOnFetchFinished;
engine::IRemoteConfig* RemoteConfigFetcher::_service = nullptr;
unsigned RemoteConfigFetcher::_run = 0;

namespace {

// Defined for its side effect: initialising it registers Reset with the reload handler.
const bool kResetRemoteConfigFetcher =
    DomainReloadHandler::RegisterClearOnReload("RemoteConfigFetcher", [] { RemoteConfigFetcher::Reset(); });

// A reader's failure is its own: logged, and the next reader still gets its answer.
template <class F>
void InvokeGuarded(const char* where, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[RemoteConfigFetcher] ") + where + " - a value reader failed: " + e.what());
  } catch (...) {
    engine::Log::Error(std::string("[RemoteConfigFetcher] ") + where + " - a value reader failed");
  }
}

}  // namespace

const char* ToString(RemoteConfigFetcher::FetchState state) {
  switch (state) {
    case RemoteConfigFetcher::FetchState::Initial:
      return "Initial";
    case RemoteConfigFetcher::FetchState::Fetching:
      return "Fetching";
    case RemoteConfigFetcher::FetchState::Successful:
      return "Successful";
    case RemoteConfigFetcher::FetchState::Failed:
      return "Failed";
  }
  // Reached only by a value cast from outside the enum.
  return "?";
}

engine::IRemoteConfig& RemoteConfigFetcher::Service() {
  if (_service != nullptr) return *_service;
  return engine::RemoteConfig::Shared();
}

void RemoteConfigFetcher::SetService(engine::IRemoteConfig* service) { _service = service; }

void RemoteConfigFetcher::Reset() {
  _currentState = FetchState::Initial;
  CallbacksOnFetchFinished.clear();
  _service = nullptr;
  ++_run;
}

void RemoteConfigFetcher::Fetch() {
  if (_currentState != FetchState::Initial) {
    // A second fetch would put a finished run back into Fetching and hold every later request.
    engine::Log::Warning(std::string("[RemoteConfigFetcher] Fetch() - the run's fetch was already made (state ") +
                         ToString(_currentState) + "); ignored");
    return;
  }
  // Set before the call, because a service that answers inside FetchAsync would otherwise have its
  // end state overwritten by Fetching.
  _currentState = FetchState::Fetching;
  try {
    Service().FetchAsync(0.0, [run = _run](engine::RemoteFetchStatus status) {
      // The captured run is the number copied when the fetch began: started at 0 and answered
      // after one Reset, it meets 1 here and the answer is dropped.
      if (run != _run) return;
      OnFetchComplete(status == engine::RemoteFetchStatus::Completed);
    });
  } catch (const std::exception& e) {
    // The fetch must end whatever happens: the save load waits for it.
    engine::Log::Error(std::string("[RemoteConfigFetcher] Fetch() - the fetch could not start: ") + e.what());
    OnFetchComplete(false);
  }
}

void RemoteConfigFetcher::Answer(const std::string& id, const ResultCallback& resultCallback) {
  const RemoteConfigValue value(Service().GetValue(id));
  resultCallback(value);
}

bool RemoteConfigFetcher::GetValue(const std::string& id, ResultCallback resultCallback) {
  if (_currentState == FetchState::Successful || _currentState == FetchState::Failed) {
    if (resultCallback) InvokeGuarded("GetValue()", [&] { Answer(id, resultCallback); });
    return true;
  }
  // The closure owns its copy of the id and the moved callback, since the request outlives this
  // call.
  CallbacksOnFetchFinished.push_back([id, callback = std::move(resultCallback)] {
    if (callback) Answer(id, callback);
  });
  return false;
}

void RemoteConfigFetcher::OnFetchComplete(bool success) {
  if (success) {
    // Set before the queue is walked, so a reader that calls GetValue from its callback is
    // answered at once instead of queued.
    _currentState = FetchState::Successful;
    // An activation that throws leaves the state Successful, and the readers are still answered
    // with what the service then returns.
    try {
      Service().Activate();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("[RemoteConfigFetcher] OnFetchComplete() - activation failed: ") + e.what());
    }
  } else {
    _currentState = FetchState::Failed;
  }
  // Taken out before the walk, so the queue is empty whatever the readers do.
  std::vector<std::function<void()>> pending = std::exchange(CallbacksOnFetchFinished, {});
  for (auto& action : pending) {
    if (action) InvokeGuarded("OnFetchComplete()", action);
  }
}

}  // namespace zindle
