#pragma once
// The small analytics sink a few parts of the game send through (level-reward user properties,
// the interstitial token limit, bought and consumed offers). Callers look it up as a service at
// the moment of use and skip the send when none is registered.

#include <string>

namespace zindle {

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void LogEvent(const std::string& eventName, const std::string& parameterName, int value) = 0;
  virtual void LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& value) = 0;
  virtual void SetUserProperty(const std::string& propertyName, const std::string& value) = 0;
};

}  // namespace zindle
