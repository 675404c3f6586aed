#pragma once
// An analytics back end: a scene component that sends events in six shapes, user properties and
// the current screen. The small IAnalytics sink is served by the int, string and user-property
// forms. It is not a service by itself: the analytics manager forwards to it.

#include <cstdint>
#include <string>

#include "gameplay/analytics/i_analytics.h"
#include "platform/engine/component.h"
#include "services/analytics/analytics_parameter.h"

namespace zindle {

class AAnalyticsImplementation : public engine::Behaviour, public IAnalytics {
 public:
  virtual void LogEvent(const std::string& eventName) = 0;
  void LogEvent(const std::string& eventName, const std::string& parameterName, int value) override = 0;
  virtual void LogEvent(const std::string& eventName, const std::string& parameterName, std::int64_t value) = 0;
  virtual void LogEvent(const std::string& eventName, const std::string& parameterName, double value) = 0;
  void LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& value) override = 0;
  virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
  void SetUserProperty(const std::string& propertyName, const std::string& value) override = 0;
  virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
};

}  // namespace zindle
