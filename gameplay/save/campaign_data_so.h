#pragma once
// The campaign record (cmp.dat): where the player is in the endless campaign, the current miss
// streak and the shot totals. Every setter stores the value and marks the record dirty for the end
// of the frame.
//
// A level index read from the file outside 0 .. kMaxLevelIndex keeps its default (the campaign
// starts over; the saved level id then finds the player's authored level again in the first
// cycle), and the fault is logged. The setters take any value: the debug tools park "lvl" at -1
// just before moving on to level 0.

#include <optional>
#include <string>

#include "core/saving/a_json_save_object_dirty.h"
#include "core/saving/dirty_flag.h"
#include "gameplay/save/save_members.h"

namespace zindle {

class CampaignDataSO : public AJsonSaveObjectDirty {
 public:
  // The last level index the campaign reaches. A billion levels is two thousand years of play at
  // a level a minute; below the int's limit by more than a billion, so that the level manager's
  // next index and the displays' index + 1 and + 2 never overflow.
  static constexpr int kMaxLevelIndex = 1'000'000'000;

  void WriteDefaults() override;

  // The asset identifier (GUID text) of the saved level; none before the first save.
  const std::optional<std::string>& CurrentCampaignLevelID() const { return _currentCampaignLevelID; }
  void SetCurrentCampaignLevelID(std::optional<std::string> value);
  // The saved endless level index, from 0.
  int CurrentCampaignLevelIndex() const { return _currentCampaignLevelIndex; }
  void SetCurrentCampaignLevelIndex(int value);
  // The number of authored levels at the last start; -1 before the first.
  int LastKnownLevelCount() const { return _lastKnownLevelCount; }
  void SetLastKnownLevelCount(int value);
  // The level index in which a gift was last claimed.
  int GiftLastClaimedInLevel() const { return _giftLastClaimedInLevel; }
  void SetGiftLastClaimedInLevel(int value);

  int MissingStreakForLevelIndex() const { return _missingStreakForLevelIndex; }
  void SetMissingStreakForLevelIndex(int value);
  int LastMissStageIndex() const { return _lastMissStageIndex; }
  void SetLastMissStageIndex(int value);
  int CurrentMissStreak() const { return _currentMissStreak; }
  void SetCurrentMissStreak(int value);
  // A miss on the given level and stage: the streak grows on the streak's level and starts anew at
  // 1 on another; the stage is remembered either way.
  void RecordMiss(int levelIndex, int stageIndex);

  int TotalShotsMissed() const { return _totalShotsMissed; }
  void SetTotalShotsMissed(int value);
  int TotalShotsMade() const { return _totalShotsMade; }
  void SetTotalShotsMade(int value);

  template <class V>
  void Describe(V& v) {
    SaveMembers::Member(v, kName, "n", _currentCampaignLevelID);
    SaveMembers::RangeMember(v, kName, "lvl", _currentCampaignLevelIndex, 0, kMaxLevelIndex);
    SaveMembers::Member(v, kName, "lvls", _lastKnownLevelCount);
    SaveMembers::RangeMember(v, kName, "gft", _giftLastClaimedInLevel, 0, kMaxLevelIndex);
    SaveMembers::RangeMember(v, kName, "misslvl", _missingStreakForLevelIndex, 0, kMaxLevelIndex);
    SaveMembers::Member(v, kName, "missstg", _lastMissStageIndex);
    SaveMembers::Member(v, kName, "missstrk", _currentMissStreak);
    SaveMembers::Member(v, kName, "missed", _totalShotsMissed);
    SaveMembers::Member(v, kName, "made", _totalShotsMade);
  }

 private:
  static constexpr const char* kName = "CampaignDataSO";

  void MarkDirty() { SetDirty(DirtyFlag::OnEndOfFrame); }

  std::optional<std::string> _currentCampaignLevelID;
  int _currentCampaignLevelIndex = 0;
  int _lastKnownLevelCount = -1;
  int _giftLastClaimedInLevel = 0;
  int _missingStreakForLevelIndex = 0;
  int _lastMissStageIndex = 0;
  int _currentMissStreak = 0;
  int _totalShotsMissed = 0;
  int _totalShotsMade = 0;
};

}  // namespace zindle
