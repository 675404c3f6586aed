/*
 * Keeps the board's running quests in step with the saved record and the event bus. Start asks for
 * the remote unlock level and launches a routine that creates the storage, waits for the loads and
 * links the record; FinishInitialization then runs at once, or from the level change that reaches
 * the unlock level. It rebuilds quests from saved states, fills free slots and registers for
 * claims and cancels, which from then on drive removal, refilling and main quest renewal.
 * StartQuest and RemoveQuest change both _activeQuests and the record.
 */
#include "meta/quests/quests_manager.h"

#include <algorithm>
#include <string>

#include "core/saving/loading_utility.h"
#include "core/saving/storage_settings.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace zindle {

QuestsManager::~QuestsManager() {
  if (_storage) _storage->Dispose();
}

QuestboardSO* QuestsManager::Questboard() const { return _storage ? _storage->Data() : nullptr; }

bool QuestsManager::IsQuestsReadyToUnlock() const {
  if (!SaveData::IsLoaded()) return false;
  const CampaignDataSO* campaign = SaveData::CampaignData();
  return campaign != nullptr && campaign->CurrentCampaignLevelIndex() >= _unlockLvlIndex;
}

int QuestsManager::GetNumClaimableQuests() const {
  if (!IsQuestsReadyToUnlock()) return 0;
  int count = static_cast<int>(std::count_if(_activeQuests.begin(), _activeQuests.end(),
                                             [](const std::shared_ptr<Quest>& q) { return q && q->IsClaimable(); }));
  if (_activeMainQuest && _activeMainQuest->IsClaimable()) ++count;
  return count;
}

int QuestsManager::GetNumTimesQuestCompleted(const AQuestDefinition& definition) const {
  const QuestboardSO* board = Questboard();
  return board != nullptr ? board->GetTimesCompleted(definition) : 0;
}

void QuestsManager::Start() {
  // The callback captures a raw this and may run after the manager is gone. _alive dies with the
  // manager, so the expired test has to come before any member is touched.
  std::weak_ptr<int> alive = _alive;
  RemoteConfigFetcher::GetValue(kUnlockLevelRemoteKey, [this, alive](const RemoteConfigValue& value) {
    if (alive.expired() || !value.HasValue()) return;
    int level = 0;
    // Accepts 0 to kMaxLevelIndex. A remote -1, for example, is logged and the default 2 stays.
    if (!value.TryGetIntValue(level) || level < 0 || level > CampaignDataSO::kMaxLevelIndex) {
      engine::Log::Warning(std::string("[QuestsManager] the remote '") + kUnlockLevelRemoteKey +
                           "' is not a level index; the unlock level stays " + std::to_string(_unlockLvlIndex));
      return;
    }
    // Storing the number does not unlock anything by itself; the next IsQuestsReadyToUnlock call
    // reads it.
    _unlockLvlIndex = level;
  });
  StartCoroutine(InitializationRoutine());
}

engine::Routine QuestsManager::InitializationRoutine() {
  if (!_isLoaded) {
    CreateStorage();
    LoadingUtility::Load(_storage.get());
    // Linking has to wait until no load is running and the remote fetch has left both Initial and
    // Fetching, so the first unlock check below comes after the fetch has ended.
    co_await engine::WaitWhile([this] { return IsWaitingForLoads(); });
    Questboard()->InitializeLinks();
    _isLoaded = true;
  }
  if (IsQuestsReadyToUnlock()) {
    FinishInitialization();
    co_return;
  }
  if (auto* bus = ZindleGame::LiveEventAggregator()) {
    bus->Register<EventLevelChanged>(EventHandler<EventLevelChanged>(this, &QuestsManager::OnLevelChanged),
                                     HandlerPriority::Normal);
    // Remembers the registration, so that StopListeningToBus takes off just the handlers that were
    // put on.
    _listeningForLevel = true;
  }
}

bool QuestsManager::IsWaitingForLoads() const {
  const auto fetch = RemoteConfigFetcher::CurrentState();
  return LoadingUtility::NumProcessesRunning() > 0 || SaveData::AsyncLoadsInProgress() > 0 ||
         fetch == RemoteConfigFetcher::FetchState::Initial || fetch == RemoteConfigFetcher::FetchState::Fetching ||
         ZindleGame::AdsManager() == nullptr;
}

void QuestsManager::CreateStorage() {
  // Every definition a saved state may name, so that a first-time quest outside the refill pool
  // keeps its progress over a restart.
  auto dictionary = std::make_shared<ScriptableObjectDictionary>();
  auto add = [&](const engine::Ref<AQuestDefinition>& definition) {
    if (AQuestDefinition* d = definition.Get()) dictionary->AddEntry(d);
  };
  for (const auto& d : QuestDefinitions) add(d);
  for (const auto& d : FirstTimeQuests) add(d);
  add(MainQuestDefinition);
  _storage = std::make_unique<JsonDataStorageDirty<QuestboardSO>>(
      kStorageID, StorageSettings::Current()->KeyWord(kStorageID), std::move(dictionary), false, kStorageExtension);
}

// The event's content is not read: each level change repeats the full unlock check. Once it
// passes, the handler leaves the bus, so later level changes do not come back here.
void QuestsManager::OnLevelChanged(EventLevelChanged&) {
  if (!IsQuestsReadyToUnlock()) return;
  if (auto* bus = ZindleGame::LiveEventAggregator()) {
    bus->Unregister<EventLevelChanged>(EventHandler<EventLevelChanged>(this, &QuestsManager::OnLevelChanged));
  }
  _listeningForLevel = false;
  FinishInitialization();
}

void QuestsManager::FinishInitialization() {
  // A second pass would append the saved quests to _activeQuests again.
  if (_isReady) return;
  QuestboardSO* board = Questboard();
  if (board == nullptr) return;
  // Works on a copy, so the loop does not depend on the board's own list staying unchanged while
  // quests initialise.
  const QuestboardSO::StateList saved = board->Quests();
  for (const auto& state : saved) {
    if (!state || state->QuestType() == nullptr) continue;
    std::shared_ptr<Quest> quest = Quest::Create(state);
    // A quest whose Initialize returns false takes no slot, so the size checks below count that
    // slot as free.
    if (quest->Initialize()) _activeQuests.push_back(std::move(quest));
  }

  // A saved main quest is resumed first. Only without one is a new quest made, and its state must
  // then be handed to the board, or the record would not know it.
  const std::shared_ptr<QuestStateSO>& mainState = board->MainQuest();
  if (mainState && mainState->QuestType() != nullptr) {
    _activeMainQuest = Quest::Create(mainState);
  } else if (AQuestDefinition* mainDefinition = MainQuestDefinition.Get()) {
    _activeMainQuest = Quest::Create(mainDefinition);
    board->SetMainQuest(_activeMainQuest->State());
  } else {
    engine::Log::Warning("[QuestsManager] no main quest definition: the board runs without a main quest");
  }
  if (_activeMainQuest) _activeMainQuest->Initialize();

  // Empty also covers a save whose states were all dropped, not just a first run. With a maximum
  // of 5 and 3 quests restored, Refill draws up to 2.
  if (_activeQuests.empty()) {
    SetupFirstTimeQuests();
  } else if (static_cast<int>(_activeQuests.size()) < MaxActiveQuestCount()) {
    Refill();
  }

  // Registered after the board is filled, so a claim or cancel raised during the steps above
  // cannot reach these handlers and change _activeQuests midway.
  if (auto* bus = ZindleGame::LiveEventAggregator()) {
    bus->Register<EventQuestClaimed>(EventHandler<EventQuestClaimed>(this, &QuestsManager::OnQuestClaimed),
                                     HandlerPriority::Normal);
    bus->Register<EventQuestCanceled>(EventHandler<EventQuestCanceled>(this, &QuestsManager::OnQuestCanceled),
                                      HandlerPriority::Normal);
    _listeningForQuests = true;
  }
  // Set before the signal, so that its listeners already see IsReady() as true.
  _isReady = true;
  SignalOnQuestboardChanged.Emit();
}

void QuestsManager::SetupFirstTimeQuests() {
  if (FirstTimeQuests.empty()) {
    Refill();
    return;
  }
  // Starts the listed quests in order. The maximum is not applied here; it limits Refill alone.
  for (const auto& definition : FirstTimeQuests) {
    if (AQuestDefinition* d = definition.Get()) StartQuest(d);
  }
  // The sole caller comes here with an empty board, so this loop touches just the quests started
  // above.
  for (const auto& quest : _activeQuests) {
    if (quest->State()) quest->State()->SetIsNew(false);
  }
}

// Draws at random without replacement from the valid, viable pool entries. A definition listed
// twice gives two candidates: with one such quest active, one candidate is left and can still be
// drawn.
void QuestsManager::Refill() {
  std::vector<AQuestDefinition*> candidates;
  for (const auto& definition : QuestDefinitions) {
    AQuestDefinition* d = definition.Get();
    if (d != nullptr && d->IsValid() && d->IsViable()) candidates.push_back(d);
  }
  // One candidate less per quest of that definition on the board.
  for (const auto& quest : _activeQuests) {
    auto it = std::find(candidates.begin(), candidates.end(), quest->Definition());
    if (it != candidates.end()) candidates.erase(it);
  }
  while (static_cast<int>(_activeQuests.size()) < MaxActiveQuestCount() && !candidates.empty()) {
    const int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
    AQuestDefinition* picked = candidates[static_cast<std::size_t>(index)];
    // Erased before the start is tried, so a definition whose quest fails to start is not drawn
    // again in this call and the loop must end.
    candidates.erase(candidates.begin() + index);
    StartQuest(picked);
  }
  // Emitted even when nothing was added. An ordinary claim therefore signals twice, once from
  // RemoveQuest and once here.
  SignalOnQuestboardChanged.Emit();
}

bool QuestsManager::StartQuest(AQuestDefinition* definition) {
  std::shared_ptr<Quest> quest = Quest::Create(definition);
  // The quest joins the board only after Initialize succeeds. If it cancels itself during that
  // call, RemoveQuest does not find it and OnQuestCanceled starts no nested refill.
  if (!quest->Initialize()) return false;
  _activeQuests.push_back(quest);
  if (QuestboardSO* board = Questboard()) board->AddQuest(quest->State());
  return true;
}

void QuestsManager::RenewMainQuest() {
  AQuestDefinition* mainDefinition = MainQuestDefinition.Get();
  if (mainDefinition == nullptr) return;
  _activeMainQuest = Quest::Create(mainDefinition);
  _activeMainQuest->Initialize();
  if (QuestboardSO* board = Questboard()) board->SetMainQuest(_activeMainQuest->State());
  SignalOnQuestboardChanged.Emit();
}

// The argument must not refer to an element of _activeQuests, because it is read again after the
// erase.
bool QuestsManager::RemoveQuest(const std::shared_ptr<Quest>& quest) {
  auto it = std::find(_activeQuests.begin(), _activeQuests.end(), quest);
  if (it == _activeQuests.end()) return false;
  _activeQuests.erase(it);
  if (QuestboardSO* board = Questboard()) board->RemoveQuest(quest->State());
  SignalOnQuestboardChanged.Emit();
  return true;
}

void QuestsManager::OnQuestClaimed(EventQuestClaimed& e) {
  // An own shared pointer keeps the quest alive while the board lets go of it.
  const std::shared_ptr<Quest> quest = e.Quest;
  if (!quest) return;
  // Counted before the split below, so main and ordinary quests both add a completion.
  if (AQuestDefinition* definition = quest->Definition()) {
    if (QuestboardSO* board = Questboard()) board->IncrementTimesCompleted(*definition);
  }
  // The main quest is not in _activeQuests, so it is replaced in its own slot and no refill
  // follows.
  if (quest == _activeMainQuest) {
    quest->Terminate();
    RenewMainQuest();
    return;
  }
  // With 5 active quests, a claim leaves 4 and Refill tries for one more. The claimed definition
  // no longer blocks a candidate, so it may be drawn again.
  if (RemoveQuest(quest)) Refill();
}

void QuestsManager::OnQuestCanceled(EventQuestCanceled& e) {
  // A quest that was never on the board (one cancelled while it was being set up) leaves nothing
  // to refill.
  if (e.Quest && RemoveQuest(e.Quest)) Refill();
}

// Each handler is built anew from the same object and method as at registration; that pair is what
// identifies it to the bus.
void QuestsManager::StopListeningToBus() {
  auto* bus = ZindleGame::LiveEventAggregator();
  if (bus == nullptr) return;
  if (_listeningForQuests) {
    bus->Unregister<EventQuestClaimed>(EventHandler<EventQuestClaimed>(this, &QuestsManager::OnQuestClaimed));
    bus->Unregister<EventQuestCanceled>(EventHandler<EventQuestCanceled>(this, &QuestsManager::OnQuestCanceled));
  }
  if (_listeningForLevel) {
    bus->Unregister<EventLevelChanged>(EventHandler<EventLevelChanged>(this, &QuestsManager::OnLevelChanged));
  }
  _listeningForQuests = false;
  _listeningForLevel = false;
}

void QuestsManager::OnDestroy() {
  AServiceManager<QuestsManager>::OnDestroy();
  if (QuestboardSO* board = Questboard()) board->TerminateLinks();
  // Comes before the quests are terminated, so an event raised by Terminate cannot make the
  // handlers refill a board that is being torn down.
  StopListeningToBus();
  for (const auto& quest : _activeQuests) quest->Terminate();
  if (_activeMainQuest) _activeMainQuest->Terminate();
  _activeQuests.clear();
  _activeMainQuest.reset();
  _isReady = false;
}

}  // namespace zindle
