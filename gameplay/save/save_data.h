#pragma once
// The root of the game's own save files: the app record ("appdata.dat"), the campaign record
// ("cmp.dat") and the player record ("player.dat"), each in a locked dirty storage whose key word
// comes from the storage settings.
//
// LoadAsync() starts the load routine on the game root. It waits until the remote-configuration
// fetch has ended, makes the storages (which give their records the defaults), loads the three
// files on worker threads and, once all three are in memory, releases the do-when-loaded queue.
// Until then the records read as null; code that may run earlier queues its work with
// DoWhenLoaded. A file that cannot be read leaves its record at the defaults (and a copy of the
// file beside it); a load that fails still counts as done, so start-up never waits forever.
//
// Main thread only, except the storages' own workers. Class-level state; ResetClassState() (run by
// the reload reset) drops the storages and the queue.

#include <memory>

#include "core/saving/json_data_storage_dirty.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/callbacks_on_ready.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/player_data_so.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace zindle {

class SaveData {
 public:
  using AppDataStorage = JsonDataStorageDirty<AppDataSO>;
  using CampaignDataStorage = JsonDataStorageDirty<CampaignDataSO>;
  using PlayerDataStorage = JsonDataStorageDirty<PlayerDataSO>;

  static constexpr const char* kAppDataID = "appdata";
  static constexpr const char* kCampaignDataID = "cmp";
  static constexpr const char* kPlayerDataID = "player";
  static constexpr const char* kFileExtension = "dat";

  // Starts the load routine on the game root; std::logic_error when there is no root. Called again
  // once the storages exist, it only waits and releases the (already released) queue again.
  static void LoadAsync();

  // Loading has started and every storage's load has completed.
  static bool IsLoaded();

  // The records once loaded, else null.
  static AppDataSO* AppData();
  static CampaignDataSO* CampaignData();
  static PlayerDataSO* PlayerData();

  // At once when the queue has been released, else queued by priority.
  static void DoWhenLoaded(CallbacksOnReady::Callback callback, CallOrderPriority priority);
  static void ExecuteCallbacksOnLoad();

  // For inspection: the load routine has passed its wait for the remote fetch; storage loads not
  // yet completed; the storages (null before the routine made them).
  static bool LoadStarted();
  static int AsyncLoadsInProgress();
  static AppDataStorage* AppDataDS();
  static CampaignDataStorage* CampaignDataDS();
  static PlayerDataStorage* PlayerDataDS();

  // Back to program start: no storages (a running load is waited for), not started, an empty
  // queue.
  static void ResetClassState();

 private:
  static engine::Routine LoadRoutine(int generation);
  template <class Storage>
  static void CreateAndLoad(std::unique_ptr<Storage>& storage, const char* id, int generation);
  static bool RemoteFetchPending();
};

// Placed in a scene loaded at start: before its first frame it starts the save load and the remote
// fetch, then removes its own object.
class TriggerSaveDataLoad : public engine::Behaviour {
 public:
  void Start() override;
};

}  // namespace zindle
