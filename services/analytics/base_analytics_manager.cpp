/*
 * Forwards events and user properties to the back end that Impl finds, and drops them when there
 * is none. Awake may also publish that back end as a service, and OnDestroy withdraws it before
 * running the removals gathered by the Register templates in the header.
 */
#include "services/analytics/base_analytics_manager.h"

#include "core/game/a_game.h"

namespace zindle {

void BaseAnalyticsManager::Awake() {
  AServiceManager<BaseAnalyticsManager>::Awake();
  if (RegisterImplementationAsAnalytics && Impl() != nullptr) {
    AGame::RegisterService(ServiceType::Of<IAnalytics>(), Impl());
    _registeredAsAnalytics = true;
  }
}

void BaseAnalyticsManager::OnDestroy() {
  AServiceManager<BaseAnalyticsManager>::OnDestroy();
  // Tests what Awake did rather than the public setting, which may have been changed since.
  if (_registeredAsAnalytics) {
    if (AAnalyticsImplementation* impl = Impl()) AGame::UnregisterService(ServiceType::Of<IAnalytics>(), impl);
    _registeredAsAnalytics = false;
  }
  // The list is emptied before any removal runs, so the loop works on its own copy. The removals
  // for signals use this manager as their key, so they have to run while it still exists.
  std::vector<std::function<void()>> removals = std::move(_removals);
  _removals.clear();
  for (const std::function<void()>& remove : removals) remove();
}

AAnalyticsImplementation* BaseAnalyticsManager::Impl() const {
  // Gives null both for an empty reference and for a component that is not an analytics back end.
  // It is asked anew at each call, so a replaced Implementation receives the next event.
  return dynamic_cast<AAnalyticsImplementation*>(Implementation.Get());
}

void BaseAnalyticsManager::LogEvent(const std::string& eventName) {
  if (AAnalyticsImplementation* i = Impl()) i->LogEvent(eventName);
}

void BaseAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName, int value) {
  if (AAnalyticsImplementation* i = Impl()) i->LogEvent(eventName, parameterName, value);
}

void BaseAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName, std::int64_t value) {
  if (AAnalyticsImplementation* i = Impl()) i->LogEvent(eventName, parameterName, value);
}

void BaseAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName, double value) {
  if (AAnalyticsImplementation* i = Impl()) i->LogEvent(eventName, parameterName, value);
}

void BaseAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName,
                                    const std::string& value) {
  if (AAnalyticsImplementation* i = Impl()) i->LogEvent(eventName, parameterName, value);
}

void BaseAnalyticsManager::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
  if (AAnalyticsImplementation* i = Impl()) i->LogEvent(eventName, parameters);
}

void BaseAnalyticsManager::SetUserProperty(const std::string& propertyName, const std::string& value) {
  if (AAnalyticsImplementation* i = Impl()) i->SetUserProperty(propertyName, value);
}

void BaseAnalyticsManager::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  // The remembered names start without a value, so the first call is stored even when both strings
  // are empty.
  if (_lastScreenName == screenName && _lastScreenClass == screenClass) return;
  _lastScreenName = screenName;
  _lastScreenClass = screenClass;
}

std::optional<AnalyticsParameter> BaseAnalyticsManager::ParamTimeInGame() {
  // The tracker is kept once found, and an empty reference is looked up again at the next call.
  if (!_tracker) _tracker = AGame::Service<IEngagementTimeTracker>();
  IEngagementTimeTracker* tracker = _tracker.Get();
  if (tracker == nullptr || !tracker->IsUserEligibleForTracking()) return std::nullopt;
  const std::optional<std::int64_t> total = tracker->TotalUserEngagement();
  if (!total) return std::nullopt;
  return AnalyticsParameter(kTimeInGame, *total);
}

}  // namespace zindle
