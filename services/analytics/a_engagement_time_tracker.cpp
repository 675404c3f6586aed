/*
 * Moves play time from a running stretch into the recorded seconds. OnStart opens the gate that
 * pause handling and totals check, StartTracking stamps the start and launches the AutoSave loop,
 * and Commit does the adding for both the loop and a pause.
 */
#include "services/analytics/a_engagement_time_tracker.h"

#include "core/saving/a_save_object_dirty.h"

namespace zindle {

std::int64_t AEngagementTimeTracker::SecondsElapsedSinceTrackingStart() const {
  const IEngagementTimeSO* data = Data();
  if (data == nullptr || data->TrackingStartTimestamp() <= 0) return 0;
  return GetCurrentTimestamp() - data->TrackingStartTimestamp();
}

std::optional<std::int64_t> AEngagementTimeTracker::TotalUserEngagement() const {
  const IEngagementTimeSO* data = Data();
  if (!_isInitialized || data == nullptr || !IsUserEligibleForTracking()) return std::nullopt;
  return data->RecordedTimeSeconds() + SecondsElapsedSinceTrackingStart();
}

void AEngagementTimeTracker::OnStart() {
  _isInitialized = true;
  if (IsUserEligibleForTracking()) StartTracking();
}

void AEngagementTimeTracker::MarkDirty(DirtyFlag flag) {
  if (ASaveObjectDirty* root = RootSaveObject()) root->SetDirty(flag);
}

void AEngagementTimeTracker::StartTracking() {
  IEngagementTimeSO* data = Data();
  if (data == nullptr) return;
  data->SetTrackingStartTimestamp(GetCurrentTimestamp());
  MarkDirty();
  // A loop that still runs is kept, so repeated starts do not leave two loops committing side by
  // side.
  if (!IsAutoSaveRunning()) _autoSave = StartCoroutine(AutoSave());
}

engine::Routine AEngagementTimeTracker::AutoSave() {
  for (;;) {
    // Real time, so a game standing still at time scale 0 is still counted.
    co_await engine::WaitForSecondsRealtime{AutoSaveIntervalSeconds()};
    const IEngagementTimeSO* data = Data();
    // Without the check on the start, Commit(true) would stamp one and so begin a stretch that
    // nobody started.
    if (data != nullptr && data->TrackingStartTimestamp() > 0) Commit(true);
  }
}

void AEngagementTimeTracker::Commit(bool continueTracking, DirtyFlag flag) {
  IEngagementTimeSO* data = Data();
  if (data == nullptr) return;
  const std::int64_t now = GetCurrentTimestamp();
  const std::int64_t start = data->TrackingStartTimestamp();
  // With 100 seconds recorded, a start of 1000 and now at 1030, the record becomes 130 and the
  // start moves to 1030. A clock that was set back adds nothing.
  if (start > 0 && now > start) data->SetRecordedTimeSeconds(data->RecordedTimeSeconds() + (now - start));
  data->SetTrackingStartTimestamp(continueTracking ? now : -1);
  MarkDirty(flag);
  if (!continueTracking && _autoSave) {
    StopCoroutine(*_autoSave);
    _autoSave.reset();
  }
}

void AEngagementTimeTracker::OnApplicationPause(bool paused) {
  // Before the start handler the record may not even exist: the save data is still loading.
  if (!_isInitialized || !IsUserEligibleForTracking()) return;
  if (paused) {
    Commit(false, DirtyFlag::Immediate);
  } else {
    StartTracking();
  }
}

}  // namespace zindle
