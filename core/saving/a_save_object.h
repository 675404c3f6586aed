#pragma once
// The in-memory record a storage writes to its file: its listeners ask the storage to save.

#include <mutex>
#include <utility>

#include "core/saving/i_savable_object.h"
#include "platform/signals/delegate.h"
#include "platform/signals/event.h"

namespace zindle {

class ASaveObject : public virtual ISavableObject {
 public:
  using SaveHandler = engine::Delegate<void()>;
  using AsyncSaveHandler = engine::Delegate<void(SaveCallback)>;

  ~ASaveObject() override = default;

  virtual void AddSaveListener(SaveHandler listener) { SaveEvent.Add(std::move(listener)); }
  virtual void RemoveSaveListener(const SaveHandler& listener) { SaveEvent.Remove(listener); }
  virtual void AddAsyncSaveListener(AsyncSaveHandler listener) { AsyncSaveEvent.Add(std::move(listener)); }
  virtual void RemoveAsyncSaveListener(const AsyncSaveHandler& listener) { AsyncSaveEvent.Remove(listener); }

  // Puts every member to its default.
  virtual void WriteDefaults() = 0;
  // Called once by the storage after it made the object and loaded or defaulted it.
  virtual void OnInitialized() {}

  // Held by the storage while the object is written or read; reentrant.
  std::recursive_mutex& SyncRoot() const { return _syncRoot; }

 protected:
  ASaveObject() = default;

  // Asks the storage to save now, or on a worker with a completion.
  void RequestSave() { SaveEvent.Invoke(); }
  void RequestAsyncSave(SaveCallback callback) { AsyncSaveEvent.Invoke(std::move(callback)); }

  engine::Event<> SaveEvent;
  engine::Event<SaveCallback> AsyncSaveEvent;

 private:
  mutable std::recursive_mutex _syncRoot;
};

}  // namespace zindle
