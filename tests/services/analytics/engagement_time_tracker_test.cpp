/*
 * Drives the play-time tracker with a clock moved by hand. An open stretch of play is kept in the
 * saved record as a start timestamp; a pause or the periodic commit moves it into the recorded
 * seconds, and the total is the recorded seconds plus the open stretch. The save data has to be
 * loaded before tracking starts, and whether the player is tracked depends on the campaign level
 * and on time already recorded.
 */
#include "services/analytics/engagement_time_tracker.h"

#include <gtest/gtest.h>

#include "gameplay/analytics/engagement.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/game_object.h"
#include "tests/support/loaded_save_data.h"

namespace {

using zindle::EngagementTimeTracker;
using zindle::SaveData;

class EngagementTest : public test_support::LoadedSaveDataTest {
 protected:
  EngagementTimeTracker* MakeTracker() {
    return engine::GameObject::Create("engagement")->AddComponent<EngagementTimeTracker>();
  }
  static zindle::EngagementTimeSO& Record() { return SaveData::AppData()->EngagementTimeSO(); }
  // Whole Unix seconds, the unit of the record's timestamps. The division drops the fraction, so
  // differences are counted in full seconds.
  std::int64_t Now() const {
    return (clock->UtcNowTicks() - engine::clock_ticks::UnixEpoch) / engine::clock_ticks::PerSecond;
  }
};

TEST_F(EngagementTest, SecondsOfPlayAddUpAcrossPauseAndResumeAndTheBackgroundIsNotCounted) {
  EngagementTimeTracker* tracker = MakeTracker();
  Load();
  ASSERT_TRUE(tracker->IsInitialized());
  const std::int64_t started = Record().TrackingStartTimestamp();
  EXPECT_GT(started, 0);
  EXPECT_TRUE(tracker->IsAutoSaveRunning());

  Advance(10.0);
  // Taken from the clock instead of a literal 10, so that it is measured in the same way as the
  // record.
  const std::int64_t playedBeforePause = Now() - started;
  EXPECT_EQ(tracker->TotalUserEngagement(), playedBeforePause);
  player->SetApplicationPaused(true);
  EXPECT_EQ(Record().RecordedTimeSeconds(), playedBeforePause);
  // -1 marks a pause with no open stretch. An untracked player's record keeps 0 instead.
  EXPECT_EQ(Record().TrackingStartTimestamp(), -1);
  EXPECT_FALSE(tracker->IsAutoSaveRunning());
  EXPECT_EQ(SaveData::AppData()->GetDirtyFlag(), zindle::DirtyFlag::NoChange) << "saved at once, not at the frame's end";

  clock->AdvanceSeconds(600.0);  // the phone sleeps in the background
  EXPECT_EQ(tracker->TotalUserEngagement(), playedBeforePause);
  player->SetApplicationPaused(false);
  Advance(5.0);
  // The 600 seconds in the background add nothing, because resuming opens a new stretch from the
  // current time.
  EXPECT_EQ(tracker->TotalUserEngagement(), playedBeforePause + 5);
  EXPECT_EQ(zindle::Engagement::Time(), playedBeforePause + 5);
}

TEST_F(EngagementTest, PauseAndResumeInTheSameSecondAddNothing) {
  EngagementTimeTracker* tracker = MakeTracker();
  Load();
  const std::int64_t before = *tracker->TotalUserEngagement();
  player->SetApplicationPaused(true);
  player->SetApplicationPaused(false);
  EXPECT_EQ(tracker->TotalUserEngagement(), before);
}

TEST_F(EngagementTest, ThirtySecondsOfPlayCountThirtyWhetherOrNotTheAutoCommitRan) {
  EngagementTimeTracker* tracker = MakeTracker();
  Load();
  const std::int64_t started = Record().TrackingStartTimestamp();
  Advance(29.0);
  EXPECT_EQ(Record().RecordedTimeSeconds(), 0) << "no commit before the interval";
  // These two steps bring the play time to 31 seconds, past the commit interval.
  Advance(1.0);
  Advance(1.0);
  // The auto-commit has moved the stretch into the record, and the total is unchanged by it.
  EXPECT_GT(Record().RecordedTimeSeconds(), 0);
  EXPECT_GT(Record().TrackingStartTimestamp(), started);
  // The commit moves the start forward by what it records, so no second is lost or counted twice.
  EXPECT_EQ(tracker->TotalUserEngagement(), Now() - started);
  player->SetApplicationPaused(true);
  EXPECT_EQ(Record().RecordedTimeSeconds(), Now() - started);
}

TEST_F(EngagementTest, PauseAndResumeBeforeTheSaveDataHasLoadedAreIgnored) {
  EngagementTimeTracker* tracker = MakeTracker();
  player->Step();
  player->SetApplicationPaused(true);
  player->SetApplicationPaused(false);
  EXPECT_FALSE(tracker->IsInitialized());
  EXPECT_EQ(tracker->TotalUserEngagement(), std::nullopt);
  Load();
  EXPECT_GT(Record().TrackingStartTimestamp(), 0);
  EXPECT_EQ(Record().RecordedTimeSeconds(), 0);
}

TEST_F(EngagementTest, APlayerPastTheFirstLevelWithNothingRecordedIsNeverTracked) {
  Load();
  // Has to come before the tracker exists: progress made after tracking has begun does not end it,
  // as the next test shows.
  SaveData::CampaignData()->SetCurrentCampaignLevelIndex(3);
  EngagementTimeTracker* tracker = MakeTracker();
  Frame();
  ASSERT_TRUE(tracker->IsInitialized());
  EXPECT_FALSE(tracker->IsUserEligibleForTracking());
  EXPECT_EQ(tracker->TotalUserEngagement(), std::nullopt);
  EXPECT_EQ(zindle::Engagement::Time(), std::nullopt);
  player->SetApplicationPaused(true);
  player->SetApplicationPaused(false);
  EXPECT_EQ(Record().TrackingStartTimestamp(), 0);
}

TEST_F(EngagementTest, AFirstLevelPlayerStaysTrackedAfterProgress) {
  EngagementTimeTracker* tracker = MakeTracker();
  Load();
  Advance(3.0);
  // Nothing is recorded yet at this point, so the open stretch alone has to keep the player
  // eligible.
  SaveData::CampaignData()->SetCurrentCampaignLevelIndex(5);
  EXPECT_TRUE(tracker->IsUserEligibleForTracking());
  player->SetApplicationPaused(true);
  EXPECT_TRUE(tracker->IsUserEligibleForTracking()) << "time is recorded now";
}

TEST_F(EngagementTest, WithoutATrackerThereIsNoEngagementTime) {
  Load();
  EXPECT_EQ(zindle::Engagement::Time(), std::nullopt);
}

}  // namespace
