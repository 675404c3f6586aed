#pragma once
// The saved state of one quest on the board (inside quests.dat): its definition, its count, its
// two modifiers, its reward and its time stamps.
//
// JSON keys: "q" (the definition, by asset name through the board file's dictionary), "val",
// "new", "rewMod", "reqMod", "rew" (a "$type"-tagged reward instance or null), "t_rec", "t_com"
// (engagement seconds, or absent). A value the file holds out of range (a negative count, a
// modifier that is not a finite number above 0) is logged and keeps its built-in value.
//
// SignalRequestSave is raised after each change of the count, the new flag and the reward; the
// board turns it into a save at the end of the frame. Setting TimeCompleted raises nothing.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "gameplay/save/save_members.h"
#include "meta/quests/a_quest_definition.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "platform/engine/object.h"
#include "platform/signals/signal.h"

namespace zindle {

class QuestStateSO {
 public:
  QuestStateSO() = default;
  QuestStateSO(AQuestDefinition* definition, float rewardMod, float requiredCountMod);
  QuestStateSO(const QuestStateSO&) = delete;
  QuestStateSO& operator=(const QuestStateSO&) = delete;

  AQuestDefinition* QuestType() const { return _questType.Get(); }

  int CurrentCount() const { return _currentCount; }
  void SetCurrentCount(int value);
  bool IsNew() const { return _isNew; }
  void SetIsNew(bool value);
  float RewardMod() const { return _rewardMod; }
  float RequiredCountMod() const { return _requiredCountMod; }
  const std::shared_ptr<AZindleRewardInstance>& CompletionReward() const { return _completionReward; }
  void SetCompletionReward(std::shared_ptr<AZindleRewardInstance> reward);
  std::optional<std::int64_t> TimeReceived() const { return _timeReceived; }
  std::optional<std::int64_t> TimeCompleted() const { return _timeCompleted; }
  void SetTimeCompleted(std::optional<std::int64_t> value) { _timeCompleted = value; }

  engine::Signal<> SignalRequestSave;

  template <class V>
  void Describe(V& v) {
    SaveMembers::Member(v, kOwner, "q", _questType);
    SaveMembers::RangeMember(v, kOwner, "val", _currentCount, 0, std::numeric_limits<int>::max());
    SaveMembers::Member(v, kOwner, "new", _isNew);
    SaveMembers::Member(v, kOwner, "rewMod", _rewardMod);
    SaveMembers::Member(v, kOwner, "reqMod", _requiredCountMod);
    SaveMembers::Member(v, kOwner, "rew", _completionReward);
    SaveMembers::Member(v, kOwner, "t_rec", _timeReceived);
    SaveMembers::Member(v, kOwner, "t_com", _timeCompleted);
  }
  // Puts modifiers out of range back to 1 (logged).
  void OnDeserialized();

 private:
  static constexpr const char* kOwner = "QuestStateSO";

  engine::Ref<AQuestDefinition> _questType;
  int _currentCount = 0;
  bool _isNew = true;
  float _rewardMod = 1.0f;
  float _requiredCountMod = 1.0f;
  std::shared_ptr<AZindleRewardInstance> _completionReward;
  std::optional<std::int64_t> _timeReceived;
  std::optional<std::int64_t> _timeCompleted;
};

}  // namespace zindle
