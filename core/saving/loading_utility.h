#pragma once
// Runs asynchronous loads of JSON storages one after another and, for a storage that had no file
// yet, writes its defaults right after the load. Pollers read NumProcessesRunning to learn whether
// anything is still loading.
//
// NumProcessesRunning counts every load from the moment it is asked for until it (and the save of
// its defaults, if any) has finished, queued loads included, so it reads 0 only when nothing is
// left to do.
//
// Threads: Load() may be called from any thread; the load and the save run on the storage's
// worker; the steps after them, the next queued load and the callback run on the main thread,
// where the storage delivers its completions (a_json_data_storage.h). A storage that is disposed
// before its load finishes counts as finished.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/saving/i_savable_object.h"
#include "core/saving/json_data_storage.h"
#include "platform/engine/log.h"

namespace zindle {

class LoadingUtility {
 public:
  // Loads the storage (then writes its defaults when it had no file) and calls callbackOnFinished,
  // which may be empty. A storage that refuses to start (another asynchronous operation of it is
  // under way) is logged and counts as finished at once: the callback runs and the queue goes on.
  template <class TData>
  static void Load(JsonDataStorage<TData>* storage, std::function<void()> callbackOnFinished = {});

  static int NumProcessesRunning() { return _numProcessesRunning.load(); }

  // Drops the queue and the count. Run by the reload reset; completions of operations started
  // before it change nothing afterwards.
  static void ResetClassState();

 private:
  using Step = std::function<void()>;

  // Runs the step now when nothing is under way, else queues it.
  static void StartOrEnqueueAction(Step step);
  // Starts the next queued step, or marks the utility idle.
  static void ProceedWithQueue();
  // Releases one operation's count, calls the callback and moves the queue on.
  static void Finish(std::uint64_t generation, const std::function<void()>& callback);
  static bool Current(std::uint64_t generation) { return generation == _generation.load(); }

  template <class TData>
  static void RunLoad(JsonDataStorage<TData>* storage, std::weak_ptr<const void> alive, std::uint64_t generation,
                      std::function<void()> callback);
  template <class TData>
  static void OnLoadFinished(JsonDataStorage<TData>* storage, std::weak_ptr<const void> alive,
                             std::uint64_t generation, std::function<void()> callback, ISavableObject* record);

  static std::mutex _lock;
  static std::deque<Step> _queuedAsyncProcesses;
  static bool _busy;
  static std::atomic<int> _numProcessesRunning;
  static std::atomic<std::uint64_t> _generation;
};

template <class TData>
void LoadingUtility::Load(JsonDataStorage<TData>* storage, std::function<void()> callbackOnFinished) {
  if (storage == nullptr) throw std::invalid_argument("[LoadingUtility] Load() - storage is null");
  const std::uint64_t generation = _generation.load();
  // Counted from now on, so a poller never sees 0 while this load waits in the queue.
  ++_numProcessesRunning;
  StartOrEnqueueAction([storage, alive = storage->LivenessToken(), generation,
                        callback = std::move(callbackOnFinished)]() mutable {
    RunLoad(storage, std::move(alive), generation, std::move(callback));
  });
}

template <class TData>
void LoadingUtility::RunLoad(JsonDataStorage<TData>* storage, std::weak_ptr<const void> alive,
                             std::uint64_t generation, std::function<void()> callback) {
  if (alive.expired()) {
    Finish(generation, callback);
    return;
  }
  const bool started = storage->LoadAsync([storage, alive, generation, callback](ISavableObject* record) {
    OnLoadFinished(storage, alive, generation, callback, record);
  });
  if (!started) {
    engine::Log::Warning("[LoadingUtility] Load() - '" + storage->UniqueSaveID() +
                         "' is busy with another operation; its load is skipped");
    Finish(generation, callback);
  }
}

template <class TData>
void LoadingUtility::OnLoadFinished(JsonDataStorage<TData>* storage, std::weak_ptr<const void> alive,
                                    std::uint64_t generation, std::function<void()> callback,
                                    ISavableObject* record) {
  if (!Current(generation)) return;
  if (record == nullptr || alive.expired() || storage->SaveFileExists()) {
    Finish(generation, callback);
    return;
  }
  // First run of this storage: write its defaults. The save is counted before the load lets go
  // of its count, so the count does not touch 0 in between.
  ++_numProcessesRunning;
  const bool started = storage->SaveAsync([generation, callback](ISavableObject*) { Finish(generation, callback); });
  --_numProcessesRunning;
  if (!started) {
    engine::Log::Warning("[LoadingUtility] Load() - '" + storage->UniqueSaveID() +
                         "' is busy with another operation; its defaults are not written");
    Finish(generation, callback);
  }
}

}  // namespace zindle
