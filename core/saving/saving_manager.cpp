#include "core/saving/saving_manager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "core/saving/dirty_flag.h"
#include "core/saving/i_data_storage_dirty.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"

namespace zindle {

std::shared_ptr<SavingManager> SavingManager::_instance;

namespace {
const bool kResetSavingManager =
    DomainReloadHandler::RegisterClearOnReload("SavingManager::_instance", [] { SavingManager::ResetClassState(); });

template <class T>
void EraseFirst(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

SavingManager::SavingManager() = default;

SavingManager::~SavingManager() {
  // Storages still registered must not keep a handler bound to a freed manager.
  for (IDataStorageDirty* storage : _dataStorages) storage->RemoveOnSavingTimeChangeEvent(ChangeHandler());
}

IDataStorageDirty::SavingTimeChangeHandler SavingManager::ChangeHandler() {
  return IDataStorageDirty::SavingTimeChangeHandler::Bind<&SavingManager::OnSavingTimeChange>(this);
}

SavingManager* SavingManager::Instance() { return _instance.get(); }

void SavingManager::ResetClassState() {
  std::shared_ptr<SavingManager> old = std::move(_instance);
  if (old) AGame::UnregisterService<SavingManager>(old.get());
}

double SavingManager::Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

void SavingManager::AddDataStorage(IDataStorageDirty* storage) {
  if (storage == nullptr) return;
  if (!_instance) _instance = std::make_shared<SavingManager>();
  // Also when the manager was made before there was a root to register with.
  if (AGame::Instance() != nullptr && !AGame::IsServiceRegisteredWith<SavingManager>(_instance.get())) {
    AGame::RegisterService<SavingManager>(_instance.get());
  }
  _instance->_dataStorages.push_back(storage);
  storage->AddOnSavingTimeChangeEvent(_instance->ChangeHandler());
}

void SavingManager::RemoveDataStorage(IDataStorageDirty* storage) {
  if (!_instance || storage == nullptr) return;
  // Held so that the manager outlives the call even when this removal ends its life.
  std::shared_ptr<SavingManager> manager = _instance;
  manager->Remove(storage);
}

void SavingManager::Remove(IDataStorageDirty* storage) {
  auto it = std::find(_dataStorages.begin(), _dataStorages.end(), storage);
  if (it == _dataStorages.end()) return;
  _dataStorages.erase(it);
  storage->RemoveOnSavingTimeChangeEvent(ChangeHandler());
  // A removed storage may be freed next, so nothing of the schedule may keep pointing at it.
  EraseFirst(_endOfFrameDataStorages, storage);
  std::erase_if(_oneSecondTimers, [&](const OneSecondTimerStamp& t) { return t.DataStorage == storage; });
  _failures.erase(storage);
  if (_endOfFrameDataStorages.empty()) SetEndOfFrameCallbackEnabled(false);

  if (_dataStorages.empty() && _instance.get() == this) {
    AGame::UnregisterService<SavingManager>(this);
    _instance.reset();
  }
}

void SavingManager::OnSavingTimeChange(IDataStorageDirty* storage, SavingTime previous) {
  const SavingTime current = storage->CurrentSavingTime();
  if (previous == SavingTime::OneSecond && (current == SavingTime::EndOfFrame || current == SavingTime::None)) {
    RemoveTimerOf(storage);
  }
  if (previous == SavingTime::EndOfFrame && current == SavingTime::None) {
    EraseFirst(_endOfFrameDataStorages, storage);
  }
  if (current == SavingTime::EndOfFrame) {
    _endOfFrameDataStorages.push_back(storage);
    if (!_endOfFrameCallbackEnabled) SetEndOfFrameCallbackEnabled(true);
  } else if (current == SavingTime::OneSecond) {
    _oneSecondTimers.push_back(OneSecondTimerStamp{Now() + 1.0, storage});
  }
}

void SavingManager::RemoveTimerOf(IDataStorageDirty* storage) {
  auto it = std::find_if(_oneSecondTimers.begin(), _oneSecondTimers.end(),
                         [&](const OneSecondTimerStamp& t) { return t.DataStorage == storage; });
  if (it != _oneSecondTimers.end()) _oneSecondTimers.erase(it);
}

void SavingManager::SetEndOfFrameCallbackEnabled(bool enabled) {
  if (_endOfFrameCallbackEnabled == enabled) return;
  _endOfFrameCallbackEnabled = enabled;
  _onEndOfFrameCallbackChange.Invoke(this, enabled);
}

bool SavingManager::TrySave(IDataStorageDirty* storage, SavingTime savingTime) {
  std::string failure;
  try {
    storage->SaveEventHandle(savingTime);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "an unknown error";
  }
  if (failure.empty()) {
    auto it = _failures.find(storage);
    if (it != _failures.end()) {
      engine::Log::Info("[SavingManager] '" + storage->StorageName() + "' saved again after " +
                        std::to_string(it->second) + " failed attempt(s)");
      _failures.erase(it);
    }
    return true;
  }
  int& count = _failures[storage];
  if (count++ == 0) {
    engine::Log::Error("[SavingManager] saving '" + storage->StorageName() + "' (" + ToString(savingTime) +
                       ") failed; it stays pending and is tried again: " + failure);
  }
  return false;
}

void SavingManager::Update() {
  auto self = weak_from_this().lock();
  const double now = Now();
  // Backwards: a save clears its record's flag, which takes its own entry out of the list.
  for (std::size_t i = _oneSecondTimers.size(); i-- > 0;) {
    if (i >= _oneSecondTimers.size()) continue;
    if (_oneSecondTimers[i].TimeStamp < now) TrySave(_oneSecondTimers[i].DataStorage, SavingTime::OneSecond);
  }
}

void SavingManager::OnEndOfFrame() {
  auto self = weak_from_this().lock();
  // The frame's saves share one sync of their folder.
  const engine::files::FolderSyncBatch batch;
  // Last flagged first; each save takes its own entry out of the list.
  for (std::size_t i = _endOfFrameDataStorages.size(); i-- > 0;) {
    if (i >= _endOfFrameDataStorages.size()) continue;
    TrySave(_endOfFrameDataStorages[i], SavingTime::EndOfFrame);
  }
  // What is left failed (or was flagged during the walk) and is saved at the next end of frame.
  if (_endOfFrameDataStorages.empty()) SetEndOfFrameCallbackEnabled(false);
}

void SavingManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  auto self = weak_from_this().lock();
  const engine::files::FolderSyncBatch batch;
  for (std::size_t i = 0; i < _dataStorages.size(); ++i) {
    IDataStorageDirty* storage = _dataStorages[i];
    const SavingTime time = storage->CurrentSavingTime();
    if (time == SavingTime::ApplicationPaused || time == SavingTime::OneSecond) {
      TrySave(storage, SavingTime::ApplicationPaused);
    }
  }
  // A saved storage's timer went with its flag; one whose save failed keeps its timer.
  std::erase_if(_oneSecondTimers, [](const OneSecondTimerStamp& t) {
    return t.DataStorage->CurrentSavingTime() != SavingTime::OneSecond;
  });
}

void SavingManager::OnApplicationQuit() {
  auto self = weak_from_this().lock();
  const engine::files::FolderSyncBatch batch;
  // Everything pending is saved now, end-of-frame saves included: no later frame will come.
  for (std::size_t i = 0; i < _dataStorages.size(); ++i) {
    IDataStorageDirty* storage = _dataStorages[i];
    if (storage->CurrentSavingTime() != SavingTime::None) TrySave(storage, SavingTime::ApplicationPaused);
  }
  _oneSecondTimers.clear();
  while (!_dataStorages.empty()) Remove(_dataStorages.back());
}

}  // namespace zindle
