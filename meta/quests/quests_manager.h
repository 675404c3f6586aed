#pragma once
// The quest board: up to MaxActiveQuestCount random active quests drawn from the refill pool, plus
// one main quest renewed each time it is claimed, saved in quests.dat.
//
// Lifecycle: not loaded -> loaded (IsLoaded: the file is read and linked, after every other save
// load, the remote fetch and the advert service) -> ready (IsReady: quests count) -> destroyed.
// The board unlocks once the campaign level index reaches the unlock level (2, or the remote
// "quests_unlock_unit_level"); below it the board waits for a level change that reaches it.
//
// The file's dictionary names every definition a saved state may hold: the refill pool, the
// first-time quests and the main definition. Refills draw from the pool alone. A state whose
// definition no longer resolves is dropped at load.
//
// A claimed quest counts one completion for its definition ("qc"), read after any High-priority
// listener of EventQuestClaimed; a claimed main quest is renewed, any other leaves the board and
// the board is refilled; a cancelled quest leaves the board and the board is refilled.
//
// Claiming and cancelling go through the quest itself (Quest::Claim, Quest::Cancel); the board
// follows their events.

#include <memory>
#include <string>
#include <vector>

#include "core/game/a_service_manager.h"
#include "core/saving/json_data_storage_dirty.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/listeners/i_unlock_level_provider.h"
#include "meta/quests/a_quest_definition.h"
#include "meta/quests/quest.h"
#include "meta/quests/quest_events.h"
#include "meta/quests/questboard_so.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/signals/signal.h"

namespace zindle {

class QuestsManager : public AServiceManager<QuestsManager>, public IUnlockLevelProvider {
 public:
  static constexpr const char* kStorageID = "quests";
  static constexpr const char* kStorageExtension = "dat";
  static constexpr const char* kUnlockLevelRemoteKey = "quests_unlock_unit_level";
  static constexpr int kDefaultUnlockLevelIndex = 2;
  static constexpr int kDefaultMaxActiveQuestCount = 5;

  // Editor data.
  engine::Ref<AQuestDefinition> MainQuestDefinition;
  std::vector<engine::Ref<AQuestDefinition>> QuestDefinitions;
  std::vector<engine::Ref<AQuestDefinition>> FirstTimeQuests;
  int MaxActiveQuestCountSetting = kDefaultMaxActiveQuestCount;

  ~QuestsManager() override;

  const std::vector<std::shared_ptr<Quest>>& ActiveQuests() const { return _activeQuests; }
  const std::shared_ptr<Quest>& ActiveMainQuest() const { return _activeMainQuest; }
  engine::Signal<> SignalOnQuestboardChanged;

  int UnlockLvlIndex() const { return _unlockLvlIndex; }
  int GetUnlockLevel() const override { return _unlockLvlIndex; }
  int MaxActiveQuestCount() const { return MaxActiveQuestCountSetting; }
  bool IsLoaded() const { return _isLoaded; }
  bool IsReady() const { return _isReady; }

  // The save data is loaded and the campaign level index has reached the unlock level.
  bool IsQuestsReadyToUnlock() const;
  // Claimable active quests, plus 1 for a claimable main quest; 0 while not ready to unlock.
  int GetNumClaimableQuests() const;
  int GetNumTimesQuestCompleted(const AQuestDefinition& definition) const;

  // The board record; null before the storage exists.
  QuestboardSO* Questboard() const;
  // The storage of quests.dat; null before the routine made it.
  JsonDataStorageDirty<QuestboardSO>* Storage() const { return _storage.get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine InitializationRoutine();
  bool IsWaitingForLoads() const;
  void CreateStorage();
  void OnLevelChanged(EventLevelChanged& e);
  void FinishInitialization();
  void SetupFirstTimeQuests();
  void Refill();
  // A new quest of the definition, initialised and put on the board; false when it cancelled itself.
  bool StartQuest(AQuestDefinition* definition);
  void RenewMainQuest();
  // True when the quest was on the board.
  bool RemoveQuest(const std::shared_ptr<Quest>& quest);
  void OnQuestClaimed(EventQuestClaimed& e);
  void OnQuestCanceled(EventQuestCanceled& e);
  void StopListeningToBus();

  std::unique_ptr<JsonDataStorageDirty<QuestboardSO>> _storage;
  std::vector<std::shared_ptr<Quest>> _activeQuests;
  std::shared_ptr<Quest> _activeMainQuest;
  int _unlockLvlIndex = kDefaultUnlockLevelIndex;
  bool _isLoaded = false;
  bool _isReady = false;
  bool _listeningForLevel = false;
  bool _listeningForQuests = false;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace zindle
