/*
 * Keeps the game's achievements sorted into check groups, tests them group by group, and records
 * and announces what unlocks. _achievements owns the objects; the group lists, _unlocked and
 * _justUnlocked hold plain pointers into it. Membership is kept on both sides, in the group's list
 * and in the achievement's own Groups(), and removal relies on the two agreeing. Awake has to
 * build the group lists before Start fills them. A check then runs from CheckAchievements through
 * OnAchievementUnlocked, which updates the groups, signals and saves.
 */
#include "meta/achievements/a_achievements_manager.h"

#include <algorithm>

#include "core/reload/domain_reload_handler.h"
#include "meta/achievements/leveled_achievement.h"
#include "platform/engine/log.h"

namespace zindle::achievements {

namespace {

std::map<std::string, AchievementGroup>& GroupsById() {
  static std::map<std::string, AchievementGroup> groups;
  return groups;
}

const bool kAchievementGroupsReset = DomainReloadHandler::RegisterClearOnReload(
    "AAchievementsManager::GroupById", [] { AAchievementsManager::ResetClassState(); });

// A leveled achievement before its last level stays in its groups to be checked again.
bool StaysInGroups(AAchievement& achievement) {
  auto* leveled = dynamic_cast<LeveledAchievement*>(&achievement);
  return leveled != nullptr && !leveled->IsOnLastLevel();
}

void AddOnce(AAchievementsManager::AchievementList& list, AAchievement* achievement) {
  if (std::find(list.begin(), list.end(), achievement) == list.end()) list.push_back(achievement);
}

void RemoveAchievement(AAchievementsManager::AchievementList& list, const AAchievement* achievement) {
  list.erase(std::remove(list.begin(), list.end(), achievement), list.end());
}

// The signal when it was made; dispatches only then.
template <class S, class A>
void DispatchIfMade(const std::unique_ptr<S>& signal, A& argument) {
  if (signal) signal->Emit(argument);
}

// A signal that nobody has asked for stays null, and DispatchIfMade then skips it. Once made it is
// not replaced, so the returned reference lasts as long as the manager.
template <class S>
S& MadeOnFirstUse(std::unique_ptr<S>& signal) {
  if (!signal) signal = std::make_unique<S>();
  return *signal;
}

}  // namespace

AAchievementsManager::~AAchievementsManager() = default;

const std::map<std::string, AchievementGroup>& AAchievementsManager::GroupById() {
  (void)kAchievementGroupsReset;
  return GroupsById();
}

void AAchievementsManager::ResetClassState() { GroupsById().clear(); }

void AAchievementsManager::Awake() {
  AServiceManager<AAchievementsManager>::Awake();
  _justUnlocked.clear();
  _unlocked.clear();
  MadeOnFirstUse(_unlockedSignal);
  std::map<std::string, AchievementGroup>& byId = GroupsById();
  (void)kAchievementGroupsReset;
  // emplace leaves an existing id alone, so a custom group whose id is "LevelEndGroup" shares the
  // built-in group's entry and list.
  for (const AchievementGroup& group : AchievementGroup::GetAll()) byId.emplace(group.ID(), group);
  for (const engine::Ref<CustomAchievementGroup>& custom : CustomGroups) {
    if (const CustomAchievementGroup* group = custom.Get()) byId.emplace(group->ID(), AchievementGroup(group->ID()));
  }
  _groups.clear();
  // Lists are made for the whole class-wide map, so groups brought in by earlier managers are
  // known here too.
  for (const auto& [id, group] : byId) _groups.emplace(id, AchievementList{});
  _framesFor15 = 0;
  _framesFor60 = 0;
}

void AAchievementsManager::Start() {
  _achievements = InitAchievements();
  // Must exist before LoadStates, which reads the saved states from it; until then
  // SaveUnlockedAchievements returns false.
  _stateUtils = std::make_unique<AchievementStateUtils>();
  LoadStates();
}

void AAchievementsManager::LoadStates() {
  for (const std::unique_ptr<AAchievement>& owned : _achievements) {
    if (owned == nullptr) continue;
    AAchievement& achievement = *owned;
    // A copy, because AddToGroup may append to the achievement's own list while this loop walks
    // the names.
    const std::vector<std::string> named = achievement.Groups();
    for (const std::string& id : named) {
      auto known = GroupsById().find(id);
      // An id missing from the map is passed over without a log entry and stays in the
      // achievement's list.
      if (known != GroupsById().end()) AddToGroup(achievement, known->second);
    }
    AddToGroup(achievement, AchievementGroup::All());
    AddToGroup(achievement, AchievementGroup::AllLocked());
  }
  // Restoring goes through UpdateGroupsOnUnlock and not OnAchievementUnlocked, so loading neither
  // signals nor writes the file.
  for (const AchievementState& state : _stateUtils->States()) {
    AAchievement* achievement = GetAchievement(state.ID);
    if (achievement == nullptr) continue;
    achievement->Unlock();
    UpdateGroupsOnUnlock(*achievement);
    // The claim comes last because it can move a leveled achievement to its next level; the groups
    // have to be sorted while the level just unlocked is still the current one.
    achievement->SetClaimed(state.Claimed);
  }
}

// A linear walk that skips null entries. With duplicate ids the earliest achievement wins, and the
// pointer returned stays owned by _achievements.
template <class F>
AAchievement* AAchievementsManager::FindFirst(F&& matches) const {
  for (const std::unique_ptr<AAchievement>& achievement : _achievements) {
    if (achievement != nullptr && matches(*achievement)) return achievement.get();
  }
  return nullptr;
}

AAchievement* AAchievementsManager::GetAchievement(const std::string& id) const {
  return FindFirst([&](const AAchievement& a) { return a.ID() == id; });
}

AAchievement* AAchievementsManager::GetAchWithAndroidID(const std::string& id) const {
  return FindFirst([&](const AAchievement& a) { return a.AndroidID() == id; });
}

AAchievement* AAchievementsManager::GetAchWithAmazonID(const std::string& id) const {
  return FindFirst([&](const AAchievement& a) { return a.AmazonID() == id; });
}

AAchievement* AAchievementsManager::GetAchWithIosID(const std::string& id) const {
  return FindFirst([&](const AAchievement& a) { return a.IosID() == id; });
}

AAchievement* AAchievementsManager::GetAchWithWebID(const std::string& id) const {
  return FindFirst([&](const AAchievement& a) { return a.WebID() == id; });
}

// Unlocks without consulting the requirements. Listeners run before the save, so the file also
// takes in what they change.
void AAchievementsManager::UnlockAchievement(const std::string& id, bool dispatchSignal) {
  AAchievement* achievement = GetAchievement(id);
  if (achievement == nullptr) return;
  achievement->Unlock();
  UpdateGroupsOnUnlock(*achievement);
  if (dispatchSignal) DispatchIfMade(_unlockedSignal, *achievement);
  SaveUnlockedAchievements();
}

void AAchievementsManager::OnAchievementUnlocked(AAchievement& achievement) {
  UpdateGroupsOnUnlock(achievement);
  DispatchIfMade(_unlockedSignal, achievement);
  SaveUnlockedAchievements();
}

int AAchievementsManager::CheckAchievements() { return CheckAchievements(AchievementGroup::AllLocked()); }

int AAchievementsManager::CheckAchievements(const IAchievementGroup& group) {
  auto list = _groups.find(group.ID());
  if (list == _groups.end()) return 0;
  // An unlock takes the achievement out of the list being walked.
  const AchievementList walk = list->second;
  int unlocked = 0;
  for (AAchievement* achievement : walk) {
    // The copied walk can hold an achievement that a listener unlocked earlier in this pass, and a
    // leveled one stays listed while its unlocked level waits to be claimed.
    if (achievement->Unlocked()) continue;
    if (achievement->CheckUnlocked(true)) {
      // Decided before OnAchievementUnlocked, whose listeners may claim the level and so change
      // the answer. That method is also virtual, and this removal holds even if an override leaves
      // the groups alone.
      if (!StaysInGroups(*achievement)) RemoveAchievement(list->second, achievement);
      OnAchievementUnlocked(*achievement);
      ++unlocked;
    }
    // Sent for each achievement that was still locked at its turn, whether or not it has just
    // unlocked; if it has, this follows the unlock signal.
    DispatchIfMade(_progressCheckSignal, *achievement);
  }
  DispatchIfMade(_checkedSignal, group);
  return unlocked;
}

void AAchievementsManager::DoEnterFrameCheck() {
  const AchievementGroup& eachFrame = AchievementGroup::LevelEachFrameGroup();
  // With an empty list the check is skipped, and with it the checked signal; the two slower groups
  // below are checked even when empty.
  if (const AchievementList* list = TryGetAchievementGroup(eachFrame); list != nullptr && !list->empty()) {
    CheckAchievements(eachFrame);
  }
  // The counters run separately from Awake on: calls 15, 30, 45 and 60 check the 15-frame group,
  // and call 60 then checks the 60-frame group as well.
  if (++_framesFor15 >= 15) {
    _framesFor15 = 0;
    CheckAchievements(AchievementGroup::Level15FramesGroup());
  }
  if (++_framesFor60 >= 60) {
    _framesFor60 = 0;
    CheckAchievements(AchievementGroup::Level60FramesGroup());
  }
}

int AAchievementsManager::DoOnLevelEndAchievementsCheck() {
  return CheckAchievements(AchievementGroup::LevelEndGroup());
}

bool AAchievementsManager::IsAchievementUnclaimed() const {
  return std::any_of(_unlocked.begin(), _unlocked.end(), [](const AAchievement* a) { return a->IsClaimable(); });
}

bool AAchievementsManager::GetAchievementClaimedState(const std::string& id) const {
  const AAchievement* achievement = GetAchievement(id);
  return achievement != nullptr && achievement->Claimed();
}

void AAchievementsManager::SetAchievementClaimedState(const std::string& id, bool state) {
  AAchievement* achievement = GetAchievement(id);
  if (achievement == nullptr) return;
  achievement->SetClaimed(state);
  // Only setting a claim is announced; withdrawing one is saved silently.
  if (state) DispatchIfMade(_claimedSignal, *achievement);
  SaveUnlockedAchievements();
}

// Does nothing while the achievement is still locked. A leveled achievement comes through here
// once per level, so AddOnce keeps it to a single entry in both lists.
void AAchievementsManager::UpdateGroupsOnUnlock(AAchievement& achievement) {
  if (!achievement.Unlocked()) return;
  AddOnce(_justUnlocked, &achievement);
  AddOnce(_unlocked, &achievement);
  if (!StaysInGroups(achievement)) RemoveFromAllGroups(achievement);
}

void AAchievementsManager::AddToGroup(AAchievement& achievement, const IAchievementGroup& group) {
  auto list = _groups.find(group.ID());
  if (list == _groups.end()) {
    engine::Log::Error("[AAchievementsManager] AddToGroup() - unknown group \"" + group.ID() + "\"");
    return;
  }
  // Reached only for a known group, so a failed call changes neither side. Adding twice leaves one
  // entry on each side.
  std::vector<std::string>& ids = achievement.Groups();
  if (std::find(ids.begin(), ids.end(), group.ID()) == ids.end()) ids.push_back(group.ID());
  AddOnce(list->second, &achievement);
}

// The id leaves the achievement's list even when this manager has no such group.
void AAchievementsManager::RemoveFromGroup(AAchievement& achievement, const IAchievementGroup& group) {
  if (auto list = _groups.find(group.ID()); list != _groups.end()) RemoveAchievement(list->second, &achievement);
  std::vector<std::string>& ids = achievement.Groups();
  ids.erase(std::remove(ids.begin(), ids.end(), group.ID()), ids.end());
}

// Visits only the groups named in the achievement's own list, so a group missing from it would
// keep its pointer. The ids are cleared after the loop because the loop walks that same list.
void AAchievementsManager::RemoveFromAllGroups(AAchievement& achievement) {
  for (const std::string& id : achievement.Groups()) {
    if (auto list = _groups.find(id); list != _groups.end()) RemoveAchievement(list->second, &achievement);
  }
  achievement.Groups().clear();
}

bool AAchievementsManager::IsInGroup(const AAchievement& achievement, const IAchievementGroup& group) const {
  const AchievementList* list = TryGetAchievementGroup(group);
  return list != nullptr && std::find(list->begin(), list->end(), &achievement) != list->end();
}

const AAchievementsManager::AchievementList* AAchievementsManager::TryGetAchievementGroup(const std::string& id) const {
  auto list = _groups.find(id);
  return list != _groups.end() ? &list->second : nullptr;
}

// Rewrites the full set of states from _unlocked. A leveled achievement gives one state per
// unlocked level, lowest first: with levels 0 and 1 unlocked and 2 locked, two states are written.
// LoadStates needs that order, since a later level's id matches only after the earlier level has
// been claimed.
bool AAchievementsManager::SaveUnlockedAchievements() {
  if (_stateUtils == nullptr) return false;
  std::vector<AchievementState> states;
  for (AAchievement* achievement : _unlocked) {
    if (auto* leveled = dynamic_cast<LeveledAchievement*>(achievement)) {
      for (std::size_t i = 0; i < leveled->AchievementLevels.size(); ++i) {
        const SubAchievement& level = leveled->AchievementLevels[i];
        if (level.Unlocked()) states.push_back({leveled->LevelID(static_cast<int>(i)), true, level.Claimed()});
      }
    } else {
      states.push_back({achievement->ID(), true, achievement->Claimed()});
    }
  }
  return _stateUtils->Save(std::move(states));
}

engine::Signal<AAchievement&>& AAchievementsManager::UnlockedSignal() { return MadeOnFirstUse(_unlockedSignal); }
engine::Signal<AAchievement&>& AAchievementsManager::ClaimedSignal() { return MadeOnFirstUse(_claimedSignal); }
engine::Signal<AAchievement&>& AAchievementsManager::ProgressCheckSignal() {
  return MadeOnFirstUse(_progressCheckSignal);
}
engine::Signal<const IAchievementGroup&>& AAchievementsManager::CheckedSignal() { return MadeOnFirstUse(_checkedSignal); }

}  // namespace zindle::achievements
