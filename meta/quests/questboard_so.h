#pragma once
// The content of quests.dat: the main quest's state, the active quests' states in board order, and
// how often each definition was claimed.
//
// JSON keys: "_mainQuest" (a state or null), "_quests" (a list of states), "qc" (definition asset
// name -> claims; absent until the first claim).
//
// Every linked state's SignalRequestSave marks the board dirty for the end of the frame, so a
// change of any quest's count, new flag or reward is saved then.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/saving/a_json_save_object_dirty.h"
#include "gameplay/save/save_members.h"
#include "meta/quests/a_quest_definition.h"
#include "meta/quests/quest_state_so.h"

namespace zindle {

class QuestboardSO : public AJsonSaveObjectDirty {
 public:
  using StateList = std::vector<std::shared_ptr<QuestStateSO>>;
  using TimesCompleted = std::map<std::string, int>;

  QuestboardSO() = default;
  ~QuestboardSO() override;
  QuestboardSO(const QuestboardSO&) = delete;
  QuestboardSO& operator=(const QuestboardSO&) = delete;

  const std::shared_ptr<QuestStateSO>& MainQuest() const { return _mainQuest; }
  // Unlinks the old state and links the new one.
  void SetMainQuest(std::shared_ptr<QuestStateSO> state);
  const StateList& Quests() const { return _quests; }
  void AddQuest(std::shared_ptr<QuestStateSO> state);
  void RemoveQuest(const std::shared_ptr<QuestStateSO>& state);

  void IncrementTimesCompleted(const AQuestDefinition& definition);
  int GetTimesCompleted(const AQuestDefinition& definition) const;
  const std::optional<TimesCompleted>& TimesCompletedMap() const { return _timesCompleted; }

  // Drops the listed states that are missing or whose definition does not resolve (from the last
  // to the first), then links the rest and the main state.
  void InitializeLinks();
  void TerminateLinks();

  void WriteDefaults() override;

  template <class V>
  void Describe(V& v) {
    SaveMembers::Member(v, kOwner, "_mainQuest", _mainQuest);
    SaveMembers::Member(v, kOwner, "_quests", _quests);
    SaveMembers::Member(v, kOwner, "qc", _timesCompleted);
  }
  // Claim counts below 0 are dropped (logged).
  void OnDeserialized();

 private:
  static constexpr const char* kOwner = "QuestboardSO";

  void Link(QuestStateSO& state);
  void Unlink(QuestStateSO& state);
  void OnStateRequestSave();

  std::shared_ptr<QuestStateSO> _mainQuest;
  StateList _quests;
  std::optional<TimesCompleted> _timesCompleted;
};

}  // namespace zindle
