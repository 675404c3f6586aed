#pragma once
// What every JSON storage shares: the serializer's lock and settings, and the worker that runs an
// asynchronous load or save.
//
// Threads. An asynchronous load or save runs on a thread made for that call, which the storage
// joins before it lets go of anything (Dispose, the destructor, or the start of its next
// operation); it is never detached. On the worker: the file is read, decrypted and parsed, or the
// record serialised, encrypted and written, with the serializer's lock and the record's lock held
// as for a synchronous call; an error there is logged and the record keeps what it held. Then the
// storage is free for a new operation, and the completion is posted to the main thread
// (engine::MainThreadQueue::Main(), which the engine's player drains once per frame; it is
// announced as the worker starts, so a frame on the manual clock waits for it): there the
// dirty storage clears its record's flag after a save, and then the callback runs with the
// record. A completion whose storage was disposed meanwhile runs its callback with null.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/saving/a_data_storage.h"
#include "core/saving/i_savable_object.h"
#include "platform/serialization/serializer.h"

namespace zindle {

using ScriptableObjectDictionary = engine::json::AssetDictionary;

class AJsonDataStorage : public ADataStorage {
 public:
  using ADataStorage::Dispose;

  // Held by every save, populate and export of every JSON storage of the program. Reentrant.
  static std::recursive_mutex& GlobalJsonSerializerLock();

  // While true (the default), a list element whose "$type" names no registered type is skipped;
  // while false it makes the file unreadable like any other unknown type.
  static bool IgnoreMissingTypeInBinder();
  static void SetIgnoreMissingTypeInBinder(bool ignore);
  // While true (default false), a member of the text that no member of the record describes is an
  // error of the read; the record keeps what was read before it and the error is logged.
  static bool WarnAboutMissingMember();
  static void SetWarnAboutMissingMember(bool warn);

  // The read options every storage read uses.
  static engine::json::ReadOptions MakeReadOptions(const ScriptableObjectDictionary* dictionary);

  // True on a storage's worker thread.
  static bool OnStorageWorker();

  // Both back to their defaults.
  static void ResetSettings();

  // Whether an asynchronous operation of this storage is under way (cleared just before its
  // completion is posted).
  bool IsThreadActive() const { return _threadActive.test(); }

  // Expires when the storage is disposed; lets work queued for a storage see that it is gone.
  std::weak_ptr<const void> LivenessToken() const { return _alive; }

 protected:
  AJsonDataStorage(std::string uniqueSaveID, std::string keyWord, std::string extension);
  ~AJsonDataStorage() override;

  // Starts `work` on a new worker unless one of this storage's operations is under way (then
  // false, nothing started). `record` gives the callback's argument on the main thread.
  bool StartWorker(const char* operation, std::function<void()> work, std::function<ISavableObject*()> record,
                   SaveCallback callback);
  // Waits for the worker, if any. Safe to call repeatedly.
  void JoinWorker();
  // Runs on the main thread as the completion is delivered, before the callback.
  virtual void OnAsyncCompleted() {}

  void Dispose(bool disposing) override;

 private:
  std::atomic_flag _threadActive;
  std::thread _worker;
  // Lets a posted completion know whether the storage is still there.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace zindle
