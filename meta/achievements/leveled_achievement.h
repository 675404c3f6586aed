#pragma once
// An achievement of several levels ("$type" "ach_lvld"), each a SubAchievement unlocked and
// claimed in turn. Everything but the id and the groups is the current level's: the first level
// that is not both unlocked and claimed, found at first use and again after every change of
// Claimed; once all are claimed it stays the last one found. The id reads "<id>_<level from 1>",
// so an achievement "X" on its second level is "X_2".
//
// An achievement without levels never unlocks and holds no state.

#include <string>
#include <vector>

#include "meta/achievements/a_achievement_base.h"
#include "meta/achievements/sub_achievement.h"

namespace zindle::achievements {

class LeveledAchievement : public AAchievement {
 public:
  std::string _id;
  std::vector<std::string> _groups;
  std::vector<SubAchievement> AchievementLevels;

  int CurrentLevelIndex() const;
  // Null without levels.
  SubAchievement* CurrentSubachievement();
  const SubAchievement* CurrentSubachievement() const;
  bool IsOnLastLevel() const;
  // The id of the level at `index` (from 0).
  std::string LevelID(int index) const;

  std::string ID() const override { return LevelID(CurrentLevelIndex()); }
  std::vector<std::string>& Groups() override { return _groups; }

  Requirements& GetRequirements() override;
  const std::string& AndroidID() const override;
  const std::string& AmazonID() const override;
  const std::string& IosID() const override;
  const std::string& WebID() const override;
  void Unlock() override;
  bool Unlocked() const override;
  void SetUnlocked(bool unlocked) override;
  void SetJustUnlockedFlag(bool justUnlocked) override;
  bool JustUnlockedFlag() const;
  bool Claimed() const override;
  // Claims the current level and moves on to the next one not yet claimed.
  void SetClaimed(bool claimed) override;
  bool IsClaimable() const override;

  template <class V>
  void Describe(V& v) {
    AAchievement::Describe(v);
    v("_id", _id);
    v("_groups", _groups);
    v("lvls", AchievementLevels);
  }
  // A read of new levels finds the current one again.
  void OnDeserialized() { _current = -1; }

 private:
  void FindCurrentLevel() const;

  mutable int _current = -1;
  // What a level-less achievement answers for its requirements: none.
  Requirements _noRequirements;
};

}  // namespace zindle::achievements
