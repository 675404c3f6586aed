#pragma once
// What the game can ask of the analytics SDK: events in the shapes the game sends (no parameter,
// one typed parameter, a list of parameters), user properties, the current screen, and the
// asynchronous check that the SDK's dependencies are in place. Analytics (analytics.h) is the
// implementation the game runs on.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class AnalyticsDependencyStatus { Available, Unavailable };

// One event parameter as the SDK takes it: integers are 64-bit.
struct AnalyticsSdkParameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;
};

class IAnalyticsSdk {
 public:
  using DependencyCallback = std::function<void(AnalyticsDependencyStatus)>;

  virtual ~IAnalyticsSdk() = default;

  // The answer comes on the main thread in a later frame, never inside the call.
  virtual void CheckAndFixDependenciesAsync(DependencyCallback onComplete) = 0;

  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName, double value) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsSdkParameter>& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;

  // What the device tells the SDK about the application's life.
  virtual void OnApplicationPause(bool paused) = 0;
  virtual void OnApplicationQuit() = 0;
};

}  // namespace engine
