#pragma once
// What game code talks to for analytics: the six event forms and user properties, forwarded
// unchanged to one back end (Implementation, used only when it is an analytics back end; without
// one nothing is sent), parameter makers, the common "timeInGame" parameter from the engagement
// tracker, and bookkeeping of the manager's own subscriptions, which are all undone, in the order
// made, when it is destroyed.
//
// It registers as a service under its own type. With RegisterImplementationAsAnalytics (a setting
// of the composition root) its back end is also registered under IAnalytics, so the sends the
// game routes through that sink reach it; off, no IAnalytics service exists and those sends do
// nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/event_bus/event_aggregator.h"
#include "core/game/a_service_manager.h"
#include "gameplay/analytics/i_engagement_time_tracker.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/object.h"
#include "platform/signals/signal.h"
#include "services/analytics/a_analytics_implementation.h"
#include "services/analytics/analytics_parameter.h"

namespace zindle {

class BaseAnalyticsManager : public AServiceManager<BaseAnalyticsManager> {
 public:
  static constexpr const char* kTimeInGame = "timeInGame";

  engine::Ref<engine::Component> Implementation;
  bool RegisterImplementationAsAnalytics = false;

  BaseAnalyticsManager() { RegInGlobalManager = true; }

  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::string& parameterName, int value);
  void LogEvent(const std::string& eventName, const std::string& parameterName, std::int64_t value);
  void LogEvent(const std::string& eventName, const std::string& parameterName, double value);
  void LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& value);
  void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters);
  void SetUserProperty(const std::string& propertyName, const std::string& value);
  // Only remembered (when either differs from the remembered pair); nothing is sent.
  void SetCurrentScreen(const std::string& screenName, const std::string& screenClass);
  const std::optional<std::string>& LastScreenName() const { return _lastScreenName; }
  const std::optional<std::string>& LastScreenClass() const { return _lastScreenClass; }

  static AnalyticsParameter Param(const std::string& name, int value) { return {name, std::int32_t{value}}; }
  static AnalyticsParameter Param(const std::string& name, const std::string& value) { return {name, value}; }
  static AnalyticsParameter Param(const std::string& name, std::int64_t value) { return {name, value}; }
  static AnalyticsParameter Param(const std::string& name, double value) { return {name, value}; }
  // "timeInGame": none without a tracker, for a player not tracked, or before the tracker knows.
  std::optional<AnalyticsParameter> ParamTimeInGame();

  template <class T>
  void RegisterEventHandler(EventHandler<T> handler, HandlerPriority priority);
  // The listener is filed under this manager; the signal must outlive it (or be emptied first).
  template <class... Args, class F>
  void RegisterSignalListener(engine::Signal<Args...>& signal, F&& listener);
  // The same for a signal that may go first: the removal is made only while `stillThere` answers
  // true.
  template <class... Args, class F>
  void RegisterSignalListener(engine::Signal<Args...>& signal, F&& listener, std::function<bool()> stillThere);

  // Recorded removals not yet run.
  std::size_t RecordedRemovalCount() const { return _removals.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

  AAnalyticsImplementation* Impl() const;

 private:
  engine::Ref<IEngagementTimeTracker> _tracker;
  std::optional<std::string> _lastScreenName;
  std::optional<std::string> _lastScreenClass;
  std::vector<std::function<void()>> _removals;
  int _nextSlot = 1;
  bool _registeredAsAnalytics = false;
};

template <class T>
void BaseAnalyticsManager::RegisterEventHandler(EventHandler<T> handler, HandlerPriority priority) {
  zindle::EventAggregator* bus = ZindleGame::LiveEventAggregator();
  if (bus == nullptr) return;
  bus->Register<T>(handler, priority, false);
  _removals.push_back([handler] {
    // The bus may be gone (or disposed) by the time the manager goes.
    if (zindle::EventAggregator* b = ZindleGame::LiveEventAggregator()) b->Unregister<T>(handler);
  });
}

template <class... Args, class F>
void BaseAnalyticsManager::RegisterSignalListener(engine::Signal<Args...>& signal, F&& listener) {
  const int slot = _nextSlot++;
  signal.Connect(this, slot, std::forward<F>(listener));
  engine::Signal<Args...>* target = &signal;
  _removals.push_back([this, target, slot] { target->Disconnect(this, slot); });
}

template <class... Args, class F>
void BaseAnalyticsManager::RegisterSignalListener(engine::Signal<Args...>& signal, F&& listener,
                                                  std::function<bool()> stillThere) {
  const int slot = _nextSlot++;
  signal.Connect(this, slot, std::forward<F>(listener));
  engine::Signal<Args...>* target = &signal;
  _removals.push_back([this, target, slot, stillThere = std::move(stillThere)] {
    if (stillThere()) target->Disconnect(this, slot);
  });
}

}  // namespace zindle
