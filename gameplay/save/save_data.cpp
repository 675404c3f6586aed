#include "gameplay/save/save_data.h"

#include <atomic>
#include <exception>
#include <stdexcept>
#include <string>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "core/saving/i_savable_object.h"
#include "core/saving/storage_settings.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace zindle {

namespace {

struct State {
  std::unique_ptr<SaveData::AppDataStorage> appDataDS;
  std::unique_ptr<SaveData::CampaignDataStorage> campaignDataDS;
  std::unique_ptr<SaveData::PlayerDataStorage> playerDataDS;
  bool loadStarted = false;
  // Raised on the main thread, lowered by the storages' completions.
  std::atomic<int> asyncLoadsInProgress{0};
  CallbacksOnReady callbacksOnReady;
  // Lets a completion or a routine of an earlier run see that it no longer counts.
  int generation = 0;
};

// Never destroyed: at exit the storages would otherwise be torn down after the queues and the
// saving manager their workers and disposal still reach.
State& S() {
  static State* state = new State();
  return *state;
}

const bool kResetSaveData = DomainReloadHandler::RegisterClearOnReload(
    "SaveData::_appDataDS/_campaignDataDS/_playerDataDS/loadStarted/_asyncLoadsInProgress/_callbacksOnReady",
    [] { SaveData::ResetClassState(); });

}  // namespace

void SaveData::LoadAsync() {
  AGame* root = AGame::Instance();
  if (root == nullptr) throw std::logic_error("[SaveData] LoadAsync() - there is no game root to run the load on");
  root->StartCoroutine(LoadRoutine(S().generation));
}

bool SaveData::IsLoaded() { return S().loadStarted && S().asyncLoadsInProgress.load() <= 0; }

AppDataSO* SaveData::AppData() { return IsLoaded() && S().appDataDS ? S().appDataDS->Data() : nullptr; }

CampaignDataSO* SaveData::CampaignData() {
  return IsLoaded() && S().campaignDataDS ? S().campaignDataDS->Data() : nullptr;
}

PlayerDataSO* SaveData::PlayerData() { return IsLoaded() && S().playerDataDS ? S().playerDataDS->Data() : nullptr; }

void SaveData::DoWhenLoaded(CallbacksOnReady::Callback callback, CallOrderPriority priority) {
  S().callbacksOnReady.DoWhenReady(std::move(callback), priority);
}

void SaveData::ExecuteCallbacksOnLoad() { S().callbacksOnReady.SetReady(true); }

bool SaveData::LoadStarted() { return S().loadStarted; }
int SaveData::AsyncLoadsInProgress() { return S().asyncLoadsInProgress.load(); }
SaveData::AppDataStorage* SaveData::AppDataDS() { return S().appDataDS.get(); }
SaveData::CampaignDataStorage* SaveData::CampaignDataDS() { return S().campaignDataDS.get(); }
SaveData::PlayerDataStorage* SaveData::PlayerDataDS() { return S().playerDataDS.get(); }

void SaveData::ResetClassState() {
  State& s = S();
  ++s.generation;
  // Disposal waits for a load still running on a worker.
  s.appDataDS.reset();
  s.campaignDataDS.reset();
  s.playerDataDS.reset();
  s.loadStarted = false;
  s.asyncLoadsInProgress = 0;
  s.callbacksOnReady.Clear();
}

bool SaveData::RemoteFetchPending() {
  const RemoteConfigFetcher::FetchState state = RemoteConfigFetcher::CurrentState();
  return state == RemoteConfigFetcher::FetchState::Initial || state == RemoteConfigFetcher::FetchState::Fetching;
}

engine::Routine SaveData::LoadRoutine(int generation) {
  while (RemoteFetchPending()) {
    co_await engine::NextFrame{};
    if (generation != S().generation) co_return;
  }
  S().loadStarted = true;

  CreateAndLoad(S().appDataDS, kAppDataID, generation);
  CreateAndLoad(S().campaignDataDS, kCampaignDataID, generation);
  CreateAndLoad(S().playerDataDS, kPlayerDataID, generation);

  while (!IsLoaded()) {
    co_await engine::NextFrame{};
    if (generation != S().generation) co_return;
  }
  ExecuteCallbacksOnLoad();
}

template <class Storage>
void SaveData::CreateAndLoad(std::unique_ptr<Storage>& storage, const char* id, int generation) {
  if (storage) return;
  // The storage gives its record the defaults and OnInitialized before anything is read.
  storage = std::make_unique<Storage>(id, StorageSettings::Current()->KeyWord(id), false, kFileExtension);

  State& s = S();
  ++s.asyncLoadsInProgress;
  bool started = false;
  try {
    started = storage->LoadAsync([generation](ISavableObject*) {
      if (generation == S().generation) --S().asyncLoadsInProgress;
    });
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[SaveData] the load of '") + id + "' could not start on a worker: " + e.what());
  }
  if (started) return;
  // Left at its defaults, the record would replace the player's file at the next save.
  try {
    storage->Load(true);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[SaveData] the load of '") + id + "' failed; the defaults are used: " + e.what());
  }
  --s.asyncLoadsInProgress;
}

void TriggerSaveDataLoad::Start() {
  SaveData::LoadAsync();
  RemoteConfigFetcher::Fetch();
  engine::Destroy(GetGameObject());
}

}  // namespace zindle
