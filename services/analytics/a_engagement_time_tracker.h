#pragma once
// Engagement time: whole seconds of foreground play, kept in a persisted record as the seconds
// recorded so far plus the start of the running stretch (0 or less: not running). The running
// stretch is committed every AutoSaveIntervalSeconds of real time, at each pause (which stops the
// tracking; the resume starts it again) and never counted twice.
//
// Nothing is tracked before the start handler has run (IsInitialized): a pause or resume that
// comes before it, while the save data is still loading, is ignored, since the record it would
// commit to does not exist yet. The commit at a pause is saved at once: a phone may suspend the
// process before the end of that frame, and the seconds would be lost. Registers under
// IEngagementTimeTracker when it wakes.

#include <cstdint>
#include <optional>

#include "core/game/a_service_manager.h"
#include "core/saving/dirty_flag.h"
#include "gameplay/analytics/i_engagement_time_tracker.h"
#include "gameplay/save/engagement_time_so.h"
#include "platform/engine/routine.h"

namespace zindle {

class ASaveObjectDirty;

class AEngagementTimeTracker : public AServiceManager<IEngagementTimeTracker>, public IEngagementTimeTracker {
 public:
  AEngagementTimeTracker() { RegInGlobalManager = true; }

  std::optional<std::int64_t> TotalUserEngagement() const override;
  bool IsInitialized() const { return _isInitialized; }
  bool IsAutoSaveRunning() const { return _autoSave && _autoSave->IsRunning(); }

  virtual float AutoSaveIntervalSeconds() const { return 30.0f; }

  // Adds the running stretch to the recorded seconds; the stretch starts again now when
  // continuing, else tracking stops (and with it the auto-save). The record is marked dirty with
  // `flag`.
  void Commit(bool continueTracking, DirtyFlag flag = DirtyFlag::OnEndOfFrame);
  void StartTracking();

 protected:
  // The record; null until initialised.
  virtual IEngagementTimeSO* Data() = 0;
  virtual const IEngagementTimeSO* Data() const = 0;
  // Marked dirty at every change.
  virtual ASaveObjectDirty* RootSaveObject() = 0;
  // Sets IsInitialized, then starts tracking when the user is eligible.
  virtual void OnStart();
  virtual std::int64_t GetCurrentTimestamp() const = 0;
  void OnApplicationPause(bool paused) override;

  std::int64_t SecondsElapsedSinceTrackingStart() const;

 private:
  engine::Routine AutoSave();
  void MarkDirty(DirtyFlag flag = DirtyFlag::OnEndOfFrame);

  bool _isInitialized = false;
  std::optional<engine::Coroutine> _autoSave;
};

}  // namespace zindle
