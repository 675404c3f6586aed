#pragma once
// The schedule of the dirty storages: it saves each one when its record's flag asks for it, at
// the end of the frame, about one second of real time later, or when the application pauses or
// quits. It exists while at least one dirty storage is registered: the first one makes it and
// registers it as a service of the root (which then calls it each frame, at the end of frames
// while it asks for that, on pause and on quit); the removal of the last one unregisters it. A
// manager made while there was no root registers with the root that is there when the next dirty
// storage is made.
//
// A save that fails (a full disk, a folder that cannot be written) is logged once per run of
// failures, leaves its record pending and is tried again at its next opportunity: the next frame
// for a one-second save, the next end of frame for an end-of-frame save, the next pause for a
// pause save. It never stops the other storages' saves or the root's walks.
//
// When the application quits, every storage with a save pending is saved, whatever its time.
//
// Main thread only; no lock.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/game/service_handlers.h"
#include "core/saving/i_data_storage_dirty.h"
#include "core/saving/dirty_flag.h"

namespace zindle {

class SavingManager final : public IApplicationPauseHandler,
                            public IApplicationQuitHandler,
                            public IOnEndOfFrameHandler,
                            public IUpdateHandler,
                            public std::enable_shared_from_this<SavingManager> {
 public:
  struct OneSecondTimerStamp {
    // The real time since start-up after which to save, in seconds.
    double TimeStamp = 0.0;
    IDataStorageDirty* DataStorage = nullptr;
  };

  // Called by a dirty storage's constructor and by its disposal.
  static void AddDataStorage(IDataStorageDirty* storage);
  static void RemoveDataStorage(IDataStorageDirty* storage);

  // The live manager, or null.
  static SavingManager* Instance();
  // Forgets the live manager (unregistering it from a live root first). Run by the reload reset.
  static void ResetClassState();

  SavingManager();
  ~SavingManager() override;
  SavingManager(const SavingManager&) = delete;
  SavingManager& operator=(const SavingManager&) = delete;

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  ChangeEvent& OnEndOfFrameCallbackChange() override { return _onEndOfFrameCallbackChange; }
  bool EndOfFrameCallbackEnabled() const override { return _endOfFrameCallbackEnabled; }
  void OnEndOfFrame() override;
  void Update() override;

  const std::vector<IDataStorageDirty*>& DataStorages() const { return _dataStorages; }
  const std::vector<IDataStorageDirty*>& EndOfFrameDataStorages() const { return _endOfFrameDataStorages; }
  const std::vector<OneSecondTimerStamp>& OneSecondTimers() const { return _oneSecondTimers; }

 private:
  void Remove(IDataStorageDirty* storage);
  void OnSavingTimeChange(IDataStorageDirty* storage, SavingTime previous);
  IDataStorageDirty::SavingTimeChangeHandler ChangeHandler();
  void SetEndOfFrameCallbackEnabled(bool enabled);
  // Saves and answers whether it worked; a failure is logged (once per run of failures).
  bool TrySave(IDataStorageDirty* storage, SavingTime savingTime);
  void RemoveTimerOf(IDataStorageDirty* storage);
  static double Now();

  std::vector<IDataStorageDirty*> _dataStorages;
  std::vector<IDataStorageDirty*> _endOfFrameDataStorages;
  std::vector<OneSecondTimerStamp> _oneSecondTimers;
  ChangeEvent _onEndOfFrameCallbackChange;
  bool _endOfFrameCallbackEnabled = false;
  // Consecutive failed saves per storage, so a lasting failure is logged once, not every frame.
  std::unordered_map<IDataStorageDirty*, int> _failures;

  static std::shared_ptr<SavingManager> _instance;
};

}  // namespace zindle
