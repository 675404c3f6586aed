/*
 * Makes a list of levels act as one achievement by forwarding each state call to the level that is
 * current. The index of that level is cached in _current, which even const getters may fill in.
 * SetClaimed searches again after its write, so claims should go through it: a level claimed
 * directly does not move the cached index. Without levels the getters answer with empty or false
 * values and the setters do nothing.
 */
#include "meta/achievements/leveled_achievement.h"

namespace zindle::achievements {

namespace {
// The service id getters return references, so the case without levels needs a string that
// outlives the call.
const std::string kNoServiceId;
}  // namespace

void LeveledAchievement::FindCurrentLevel() const {
  for (std::size_t i = 0; i < AchievementLevels.size(); ++i) {
    const SubAchievement& level = AchievementLevels[i];
    // Both flags must hold for a level to be passed. With levels claimed, unlocked and locked, the
    // search stops at index 1 and stays there until that one is claimed.
    if (!level.Unlocked() || !level.Claimed()) {
      _current = static_cast<int>(i);
      return;
    }
  }
  // All claimed: the last one found stays; at the first look that is the last level.
  if (_current < 0 && !AchievementLevels.empty()) _current = static_cast<int>(AchievementLevels.size()) - 1;
}

int LeveledAchievement::CurrentLevelIndex() const {
  // -1 means not searched yet. An index past the end, as after the list shrank, is dropped too, so
  // that a stale value cannot index the vector.
  if (_current < 0 || _current >= static_cast<int>(AchievementLevels.size())) {
    _current = -1;
    FindCurrentLevel();
  }
  // 0 without levels keeps ID() usable, but it is no valid index then; CurrentSubachievement tests
  // for the empty list first.
  return _current < 0 ? 0 : _current;
}

SubAchievement* LeveledAchievement::CurrentSubachievement() {
  if (AchievementLevels.empty()) return nullptr;
  return &AchievementLevels[static_cast<std::size_t>(CurrentLevelIndex())];
}

const SubAchievement* LeveledAchievement::CurrentSubachievement() const {
  if (AchievementLevels.empty()) return nullptr;
  return &AchievementLevels[static_cast<std::size_t>(CurrentLevelIndex())];
}

bool LeveledAchievement::IsOnLastLevel() const {
  // Without levels this compares 0 with -1 and gives false.
  return CurrentLevelIndex() == static_cast<int>(AchievementLevels.size()) - 1;
}

std::string LeveledAchievement::LevelID(int index) const { return _id + "_" + std::to_string(index + 1); }

Requirements& LeveledAchievement::GetRequirements() {
  SubAchievement* level = CurrentSubachievement();
  return level != nullptr ? level->GetRequirements() : _noRequirements;
}

const std::string& LeveledAchievement::AndroidID() const {
  const SubAchievement* level = CurrentSubachievement();
  return level != nullptr ? level->AndroidID() : kNoServiceId;
}

const std::string& LeveledAchievement::AmazonID() const {
  const SubAchievement* level = CurrentSubachievement();
  return level != nullptr ? level->AmazonID() : kNoServiceId;
}

const std::string& LeveledAchievement::IosID() const {
  const SubAchievement* level = CurrentSubachievement();
  return level != nullptr ? level->IosID() : kNoServiceId;
}

const std::string& LeveledAchievement::WebID() const {
  const SubAchievement* level = CurrentSubachievement();
  return level != nullptr ? level->WebID() : kNoServiceId;
}

void LeveledAchievement::Unlock() {
  // Unlocking does not move the current level: the next one can be unlocked through here only
  // after this one is claimed.
  if (SubAchievement* level = CurrentSubachievement()) level->Unlock();
}

bool LeveledAchievement::Unlocked() const {
  const SubAchievement* level = CurrentSubachievement();
  return level != nullptr && level->Unlocked();
}

void LeveledAchievement::SetUnlocked(bool unlocked) {
  // Without levels there is nothing to unlock: the check that set it reads false again.
  if (SubAchievement* level = CurrentSubachievement()) level->SetUnlocked(unlocked);
}

void LeveledAchievement::SetJustUnlockedFlag(bool justUnlocked) {
  if (SubAchievement* level = CurrentSubachievement()) level->SetJustUnlockedFlag(justUnlocked);
}

bool LeveledAchievement::JustUnlockedFlag() const {
  const SubAchievement* level = CurrentSubachievement();
  return level != nullptr && level->JustUnlockedFlag();
}

bool LeveledAchievement::Claimed() const {
  const SubAchievement* level = CurrentSubachievement();
  return level != nullptr && level->Claimed();
}

void LeveledAchievement::SetClaimed(bool claimed) {
  SubAchievement* level = CurrentSubachievement();
  if (level == nullptr) return;
  level->SetClaimed(claimed);
  // Has to follow the write, since the search reads the flags. Claiming unlocked level 0 of three
  // untouched levels moves to index 1, so ID() and Claimed() answer for the new level right
  // afterwards.
  FindCurrentLevel();
}

bool LeveledAchievement::IsClaimable() const {
  const SubAchievement* level = CurrentSubachievement();
  return level != nullptr && level->IsClaimable();
}

}  // namespace zindle::achievements
