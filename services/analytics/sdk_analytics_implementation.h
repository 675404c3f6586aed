#pragma once
// The analytics back end over the analytics SDK. When it starts it asks the SDK to check its
// dependencies; the answer only sets Initialized, which gates nothing (the SDK takes events
// before it). It also tells the SDK of application pauses and the quit, the moments the SDK
// writes out what it holds.

#include <string>
#include <vector>

#include "platform/sdk/analytics_sdk.h"
#include "services/analytics/a_analytics_implementation.h"

namespace zindle {

class SdkAnalyticsImplementation : public AAnalyticsImplementation {
 public:
  // The SDK sent to: the shared stand-in unless a test sets another (which must outlive its use).
  static engine::IAnalyticsSdk& Sdk();
  static void SetSdk(engine::IAnalyticsSdk* sdk);

  void LogEvent(const std::string& eventName) override;
  void LogEvent(const std::string& eventName, const std::string& parameterName, int value) override;
  void LogEvent(const std::string& eventName, const std::string& parameterName, std::int64_t value) override;
  void LogEvent(const std::string& eventName, const std::string& parameterName, double value) override;
  void LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& value) override;
  // Missing entries and entries without a value are left out; the rest keep their order, int and
  // long both as the SDK's 64-bit integer.
  void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
  void SetUserProperty(const std::string& propertyName, const std::string& value) override;
  void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;

  bool Initialized() const { return _initialized; }

 protected:
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  bool _initialized = false;
  // Reused by every list-form event.
  std::vector<engine::AnalyticsSdkParameter> _parameters;
};

}  // namespace zindle
