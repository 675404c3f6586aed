/*
 * Being a back end itself, this class fits wherever a single one is expected, such as the
 * Implementation of BaseAnalyticsManager, which then reaches several through one reference.
 */
#pragma once
// A back end that hands every call to each of its back ends, in array order.

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "services/analytics/a_analytics_implementation.h"

namespace zindle {

class MultiAnalyticsManager : public AAnalyticsImplementation {
 public:
  // An empty list makes every call do nothing, and a back end listed twice gets each event twice.
  // The list must not lead back to this object, or a call would recurse without end.
  std::vector<engine::Ref<AAnalyticsImplementation>> Implementations;

  void LogEvent(const std::string& eventName) override;
  void LogEvent(const std::string& eventName, const std::string& parameterName, int value) override;
  void LogEvent(const std::string& eventName, const std::string& parameterName, std::int64_t value) override;
  void LogEvent(const std::string& eventName, const std::string& parameterName, double value) override;
  void LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& value) override;
  void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
  void SetUserProperty(const std::string& propertyName, const std::string& value) override;
  void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;

 private:
  template <class Call>
  void ForEach(const Call& call) const;
};

}  // namespace zindle
