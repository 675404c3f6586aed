/*
 * Stores campaign progress and shot totals, marking the record dirty after each change. The plain
 * setters each touch one field and check nothing. RecordMiss is the one method that changes
 * several fields together, keeping the streak tied to the level it was counted on.
 */
#include "gameplay/save/campaign_data_so.h"

#include <limits>

namespace zindle {

void CampaignDataSO::WriteDefaults() {
  _currentCampaignLevelID.reset();
  _currentCampaignLevelIndex = 0;
  _lastKnownLevelCount = -1;
  _giftLastClaimedInLevel = 0;
  _missingStreakForLevelIndex = 0;
  _lastMissStageIndex = 0;
  _currentMissStreak = 0;
  _totalShotsMissed = 0;
  _totalShotsMade = 0;
}

void CampaignDataSO::SetCurrentCampaignLevelID(std::optional<std::string> value) {
  _currentCampaignLevelID = std::move(value);
  MarkDirty();
}

void CampaignDataSO::SetCurrentCampaignLevelIndex(int value) {
  _currentCampaignLevelIndex = value;
  MarkDirty();
}

void CampaignDataSO::SetLastKnownLevelCount(int value) {
  _lastKnownLevelCount = value;
  MarkDirty();
}

void CampaignDataSO::SetGiftLastClaimedInLevel(int value) {
  _giftLastClaimedInLevel = value;
  MarkDirty();
}

// Leaves the streak count as it is, so the next RecordMiss on this level continues from the old
// count.
void CampaignDataSO::SetMissingStreakForLevelIndex(int value) {
  _missingStreakForLevelIndex = value;
  MarkDirty();
}

void CampaignDataSO::SetLastMissStageIndex(int value) {
  _lastMissStageIndex = value;
  MarkDirty();
}

void CampaignDataSO::SetCurrentMissStreak(int value) {
  _currentMissStreak = value;
  MarkDirty();
}

// With a streak of 2 on level 7, another miss on 7 makes it 3, while a miss on 8 makes level 8 the
// streak's level with a count of 1.
void CampaignDataSO::RecordMiss(int levelIndex, int stageIndex) {
  if (levelIndex == _missingStreakForLevelIndex) {
    // A streak read from a file can be anything; it must not wrap.
    if (_currentMissStreak < std::numeric_limits<int>::max()) ++_currentMissStreak;
  } else {
    _missingStreakForLevelIndex = levelIndex;
    // Starts at 1 because the miss being recorded counts.
    _currentMissStreak = 1;
  }
  _lastMissStageIndex = stageIndex;
  MarkDirty();
}

void CampaignDataSO::SetTotalShotsMissed(int value) {
  _totalShotsMissed = value;
  MarkDirty();
}

void CampaignDataSO::SetTotalShotsMade(int value) {
  _totalShotsMade = value;
  MarkDirty();
}

}  // namespace zindle
