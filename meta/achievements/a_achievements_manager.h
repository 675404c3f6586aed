#pragma once
// The achievements service. A game subclasses it to supply the achievements (InitAchievements)
// and calls the checks: DoEnterFrameCheck every frame of a level, DoOnLevelEndAchievementsCheck at
// a level's end, CheckAchievements(group) for its own groups.
//
// Lifecycle. On wake it registers, and every known group (the seven built-in ones and the custom
// groups, by asset name; the id map is class-wide and keeps the first group of each id) gets an
// empty list. On start it makes the achievements, opens "_ach", sorts each achievement into the
// known groups its list names and into All and AllLocked, and restores the saved states in order:
// the first achievement whose current id equals a state's id is unlocked and given the saved
// claim, so a leveled achievement whose level was claimed moves on and matches its next state.
//
// An unlocked achievement leaves all its groups, except a leveled one before its last level,
// which stays to be checked again once that level is claimed. Every unlock and every claim change
// writes the states at once.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game/a_service_manager.h"
#include "meta/achievements/a_achievement_base.h"
#include "meta/achievements/achievement_group.h"
#include "meta/achievements/achievement_state_utils.h"
#include "meta/achievements/custom_achievement_group.h"
#include "platform/engine/object.h"
#include "platform/signals/signal.h"

namespace zindle::achievements {

class AAchievementsManager : public AServiceManager<AAchievementsManager> {
 public:
  using AchievementList = std::vector<AAchievement*>;
  using AchievementArray = std::vector<std::unique_ptr<AAchievement>>;

  std::vector<engine::Ref<CustomAchievementGroup>> CustomGroups;

  AAchievementsManager() { RegInGlobalManager = true; }
  ~AAchievementsManager() override;

  // The group of every id known to any manager so far, built-in ones first.
  static const std::map<std::string, AchievementGroup>& GroupById();
  static void ResetClassState();

  // The first achievement with this id: unlocked, sorted out of its groups, announced when
  // asked, saved. An unknown id changes nothing.
  void UnlockAchievement(const std::string& id, bool dispatchSignal = true);
  // The locked ones.
  int CheckAchievements();
  // The achievements of a group this manager knows that are not unlocked yet, in order: each one
  // whose requirements now hold is unlocked and counted. 0 for an unknown group.
  int CheckAchievements(const IAchievementGroup& group);
  // The every-frame group when it holds any, and every 15th and 60th call their groups.
  void DoEnterFrameCheck();
  int DoOnLevelEndAchievementsCheck();

  // The first achievement in order with this id or outside id; null when none.
  AAchievement* GetAchievement(const std::string& id) const;
  AAchievement* GetAchWithAndroidID(const std::string& id) const;
  AAchievement* GetAchWithAmazonID(const std::string& id) const;
  AAchievement* GetAchWithIosID(const std::string& id) const;
  AAchievement* GetAchWithWebID(const std::string& id) const;

  const AchievementArray& Achievements() const { return _achievements; }
  const AchievementList& UnlockedAchievements() const { return _unlocked; }
  // Only ever added to.
  const AchievementList& JustUnlocked() const { return _justUnlocked; }
  bool IsAchievementUnclaimed() const;
  // False for an unknown id.
  bool GetAchievementClaimedState(const std::string& id) const;
  // Sets the claim (announced when true) and saves; an unknown id changes nothing.
  void SetAchievementClaimedState(const std::string& id, bool state);

  // Both ways: the group's id into the achievement's list and the achievement into the group's.
  // An unknown group is logged and left alone.
  void AddToGroup(AAchievement& achievement, const IAchievementGroup& group);
  void RemoveFromGroup(AAchievement& achievement, const IAchievementGroup& group);
  void RemoveFromAllGroups(AAchievement& achievement);
  bool IsInGroup(const AAchievement& achievement, const IAchievementGroup& group) const;
  // The group's list; null for a group this manager does not know.
  const AchievementList* TryGetAchievementGroup(const std::string& id) const;
  const AchievementList* TryGetAchievementGroup(const IAchievementGroup& group) const {
    return TryGetAchievementGroup(group.ID());
  }

  // Writes the states of the unlocked achievements.
  bool SaveUnlockedAchievements();

  engine::Signal<AAchievement&>& UnlockedSignal();
  engine::Signal<AAchievement&>& ClaimedSignal();
  engine::Signal<AAchievement&>& ProgressCheckSignal();
  engine::Signal<const IAchievementGroup&>& CheckedSignal();

  // The state file, once started.
  AchievementStateUtils* StateUtils() const { return _stateUtils.get(); }

 protected:
  void Awake() override;
  void Start() override;
  virtual AchievementArray InitAchievements() = 0;
  // Sorts it out of its groups, announces it and saves.
  virtual void OnAchievementUnlocked(AAchievement& achievement);

 private:
  void UpdateGroupsOnUnlock(AAchievement& achievement);
  void LoadStates();
  template <class F>
  AAchievement* FindFirst(F&& matches) const;

  AchievementArray _achievements;
  std::map<std::string, AchievementList> _groups;
  AchievementList _justUnlocked;
  AchievementList _unlocked;
  int _framesFor15 = 0;
  int _framesFor60 = 0;
  std::unique_ptr<engine::Signal<AAchievement&>> _unlockedSignal;
  std::unique_ptr<engine::Signal<AAchievement&>> _claimedSignal;
  std::unique_ptr<engine::Signal<AAchievement&>> _progressCheckSignal;
  std::unique_ptr<engine::Signal<const IAchievementGroup&>> _checkedSignal;
  std::unique_ptr<AchievementStateUtils> _stateUtils;
};

}  // namespace zindle::achievements
