/*
 * Supplies the base tracker with its record, save root, clock and eligibility rule, all but the
 * clock taken from SaveData. Start only queues OnStart, and Data answers null until that has run,
 * whereas the eligibility test reads the app data without waiting for it.
 */
#include "services/analytics/engagement_time_tracker.h"

#include "core/game/a_game.h"
#include "core/util/date_time.h"
#include "economy/timers/i_timer_manager.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/clock.h"

namespace zindle {

void EngagementTimeTracker::Start() {
  // The tracker may be gone by the time the save data is in.
  engine::Ref<EngagementTimeTracker> self(this);
  SaveData::DoWhenLoaded(CallbacksOnReady::Callback(this, 0,
                                                    [self] {
                                                      if (self) self->OnStart();
                                                    }),
                         CallOrderPriority::Early);
}

IEngagementTimeSO* EngagementTimeTracker::Data() {
  AppDataSO* app = IsInitialized() ? SaveData::AppData() : nullptr;
  return app != nullptr ? &app->EngagementTimeSO() : nullptr;
}

const IEngagementTimeSO* EngagementTimeTracker::Data() const {
  const AppDataSO* app = IsInitialized() ? SaveData::AppData() : nullptr;
  return app != nullptr ? &app->EngagementTimeSO() : nullptr;
}

ASaveObjectDirty* EngagementTimeTracker::RootSaveObject() { return SaveData::AppData(); }

std::int64_t EngagementTimeTracker::GetCurrentTimestamp() const {
  std::int64_t ticks = engine::Clock::UtcNowTicks();
  if (ITimerManager* timers = AGame::Service<ITimerManager>()) ticks = timers->GetCurrentUtcDateTime().Ticks();
  // Integer division drops the part of a second: 30.9 seconds after the epoch gives 30.
  return (ticks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

bool EngagementTimeTracker::IsUserEligibleForTracking() const {
  const AppDataSO* app = SaveData::AppData();
  if (app == nullptr) return false;
  const IEngagementTimeSO& data = app->EngagementTimeSO();
  // Tested before the level, so a player who began being tracked at the first level stays tracked
  // after passing it.
  if (data.RecordedTimeSeconds() > 0 || data.TrackingStartTimestamp() > 0) return true;
  const CampaignDataSO* campaign = SaveData::CampaignData();
  // Missing campaign data counts as still being at the first level. Index 0 is tracked, index 1 is
  // not.
  return campaign == nullptr || campaign->CurrentCampaignLevelIndex() <= 0;
}

}  // namespace zindle
