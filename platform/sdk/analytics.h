#pragma once
// The analytics SDK, in process. Every event, user property and screen the game reports becomes
// one JSON object on a line of "analytics.jsonl" in the data directory, so a run can be read back:
//   {"event":"OfferConsumed","params":{"offer":"starter"},"time":"2026-12-28T06:40:00.000Z"}
//   {"user_property":"max_interstitial_tokens","value":"15","time":"..."}
//   {"screen":"Main","class":"MainScreen","time":"..."}
// Parameters keep the order they were given in; the time is the device clock's UTC.
//
// Lines are kept in memory and appended to the file when the application pauses or quits (the
// moments a phone may end the process), when many are waiting, and when the engine player is torn
// down; the file grows across runs. At each pause and quit the SDK also reports on its own, as the
// real one does, the foreground time since its last report: "user_engagement" with
// "engagement_time_msec" (unscaled engine time).
//
// A file that cannot be written is logged once; its lines are dropped and the game goes on.
//
// The dependency check answers "available" on the main thread in a later frame (or what a test
// scripted).
//
// Class-level state: the shared agent. ResetShared() returns it to a fresh SDK (nothing pending,
// nothing recorded); a torn-down engine player flushes it and does the same.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/analytics_sdk.h"

namespace engine {

class Analytics final : public IAnalyticsSdk {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kEngagementEvent = "user_engagement";
  static constexpr const char* kEngagementParameter = "engagement_time_msec";
  // Lines waiting beyond this are written at once.
  static constexpr std::size_t kFlushThreshold = 64;

  static Analytics& Shared();
  static void ResetShared();

  Analytics() = default;
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Nothing pending, nothing recorded, the default answers; the file is left as it is.
  void Reset();

  // ---- IAnalyticsSdk ----
  void CheckAndFixDependenciesAsync(DependencyCallback onComplete) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value) override;
  void LogEvent(const std::string& name, const std::string& parameterName, double value) override;
  void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsSdkParameter>& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;

  // What the device tells the SDK: both report the engagement and write the waiting lines.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Appends the waiting lines to the file; false when they could not be written (and are lost).
  bool Flush();
  // Delivers the dependency answers asked for in an earlier frame. The frame loop calls it.
  void Update();

  // ---- scripting and read back ----
  void SetDependencyStatus(AnalyticsDependencyStatus status) { dependencyStatus_ = status; }
  // The file the lines go to; empty means the data directory's "analytics.jsonl".
  void SetFilePath(std::filesystem::path path) { filePath_ = std::move(path); }
  std::filesystem::path FilePath() const;
  // Every line reported since the reset, written or not, oldest first.
  const std::vector<std::string>& Lines() const { return lines_; }
  std::size_t PendingLineCount() const { return pending_.size(); }
  std::size_t PendingDependencyChecks() const { return checks_.size(); }

 private:
  struct Check {
    std::uint64_t askedInFrame;
    DependencyCallback callback;
  };

  void Add(std::string line);
  void ReportEngagement();
  static double EngineTime();
  static std::uint64_t Frame();

  AnalyticsDependencyStatus dependencyStatus_ = AnalyticsDependencyStatus::Available;
  std::filesystem::path filePath_;
  std::vector<std::string> lines_;
  std::vector<std::string> pending_;
  std::vector<Check> checks_;
  std::optional<double> foregroundSince_;
  bool paused_ = false;
  bool failureLogged_ = false;
};

}  // namespace engine
