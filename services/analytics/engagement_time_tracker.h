#pragma once
// The game's engagement tracker over the app data's "EnTime" record. It starts once the save data
// has loaded (priority Early). Its clock is the timer service's UTC when one is registered, else
// the device clock, in whole seconds since 1970-01-01 UTC.
//
// A player is tracked when time was already recorded or a stretch is running, or while still at
// the first level (index 0 or less): players who passed the first level before any time was
// recorded are never tracked.

#include <cstdint>

#include "services/analytics/a_engagement_time_tracker.h"

namespace zindle {

class EngagementTimeTracker : public AEngagementTimeTracker {
 public:
  bool IsUserEligibleForTracking() const override;

 protected:
  void Start() override;
  IEngagementTimeSO* Data() override;
  const IEngagementTimeSO* Data() const override;
  ASaveObjectDirty* RootSaveObject() override;
  std::int64_t GetCurrentTimestamp() const override;
};

}  // namespace zindle
