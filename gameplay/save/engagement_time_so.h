#pragma once
// The player's engagement record: seconds of foreground play recorded so far and the time stamp
// from which the running stretch is counted. Kept in the app data under "EnTime"; the engagement
// tracker changes it and marks the app data dirty itself.

#include <cstdint>

#include "gameplay/save/save_members.h"

namespace zindle {

class IEngagementTimeSO {
 public:
  virtual ~IEngagementTimeSO() = default;
  virtual std::int64_t RecordedTimeSeconds() const = 0;
  virtual void SetRecordedTimeSeconds(std::int64_t value) = 0;
  // Whole seconds; 0 or less while tracking is not running.
  virtual std::int64_t TrackingStartTimestamp() const = 0;
  virtual void SetTrackingStartTimestamp(std::int64_t value) = 0;

 protected:
  IEngagementTimeSO() = default;
  IEngagementTimeSO(const IEngagementTimeSO&) = default;
  IEngagementTimeSO& operator=(const IEngagementTimeSO&) = default;
};

class EngagementTimeSO final : public IEngagementTimeSO {
 public:
  std::int64_t RecordedTimeSeconds() const override { return _recordedTimeSeconds; }
  void SetRecordedTimeSeconds(std::int64_t value) override { _recordedTimeSeconds = value; }
  std::int64_t TrackingStartTimestamp() const override { return _trackingStartTimestamp; }
  void SetTrackingStartTimestamp(std::int64_t value) override { _trackingStartTimestamp = value; }

  template <class V>
  void Describe(V& v) {
    SaveMembers::Member(v, "EngagementTimeSO", "rec", _recordedTimeSeconds);
    SaveMembers::Member(v, "EngagementTimeSO", "s", _trackingStartTimestamp);
  }

 private:
  std::int64_t _recordedTimeSeconds = 0;
  std::int64_t _trackingStartTimestamp = 0;
};

}  // namespace zindle
