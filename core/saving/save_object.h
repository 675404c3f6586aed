#pragma once
// Save objects: the in-memory records the storages write to their files, and the dirty flag by
// which game code says how soon a change must reach the disk.
//
// A record opts in member by member through the serializer's Describe():
//
//   class CampaignDataSO : public AJsonSaveObjectDirty {
//    public:
//     int lvl = 0;
//     void WriteDefaults() override { lvl = 0; }
//     template <class V> void Describe(V& v) { v("lvl", lvl); }
//   };
//
// The flag itself is never described, so it is never saved.

#include <functional>
#include <mutex>
#include <string>

#include "platform/signals/delegate.h"
#include "platform/signals/event.h"

namespace zindle {

// Marks save objects and storages alike.
class ISavableObject {
 public:
  virtual ~ISavableObject() = default;

 protected:
  ISavableObject() = default;
};

// The completion of an asynchronous load or save: the storage's save object, or null when the
// storage was disposed before the completion could be delivered.
using SaveCallback = std::function<void(ISavableObject*)>;

// How soon a change must be saved; higher values are more urgent and win.
enum class DirtyFlag : int {
  NoChange = 0,
  Manual = 1,              // no automatic save: the owner calls Save() itself
  OnApplicationPause = 2,  // when the application pauses (or quits)
  WithinOneSecond = 3,     // about one second of real time later
  OnEndOfFrame = 4,        // at the end of this frame
  Immediate = 5,           // before SetDirty returns
};

// When a dirty storage is next saved.
enum class SavingTime : int {
  None = 0,
  ApplicationPaused = 1,
  OneSecond = 2,
  EndOfFrame = 3,
};

const char* ToString(DirtyFlag flag);
const char* ToString(SavingTime time);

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

class IDirtyFlag {
 public:
  virtual ~IDirtyFlag() = default;
  virtual void SetDirty(DirtyFlag flag) = 0;
  virtual DirtyFlag GetDirtyFlag() const = 0;

 protected:
  IDirtyFlag() = default;
};

// The type through which other parts of the game raise a record's flag.
class ISaveObjectDirty : public virtual ISavableObject, public virtual IDirtyFlag {};

class ASaveObjectDirty : public ASaveObject, public ISaveObjectDirty {
 public:
  using DirtyChangeHandler = engine::Delegate<void(ISaveObjectDirty*, DirtyFlag)>;

  // Raises the flag; a request less urgent than (or as urgent as) the pending one changes nothing.
  // Listeners hear (this, previous flag).
  void SetDirty(DirtyFlag flag) override;
  DirtyFlag GetDirtyFlag() const override { return DirtyFlagValue(); }

  virtual void AddDirtyFlagChangeListener(DirtyChangeHandler listener) { OnDirtyChangeEvent.Add(std::move(listener)); }
  virtual void RemoveDirtyFlagChangeListener(const DirtyChangeHandler& listener) {
    OnDirtyChangeEvent.Remove(listener);
  }

  // Back to NoChange (every save of a dirty storage ends with it); listeners hear the change.
  virtual void ClearDirty();

 protected:
  ASaveObjectDirty() = default;

  // The stored flag.
  virtual DirtyFlag DirtyFlagValue() const = 0;
  virtual void SetDirtyFlagValue(DirtyFlag flag) = 0;

  engine::Event<ISaveObjectDirty*, DirtyFlag> OnDirtyChangeEvent;
};

// The base of every dirty record of the game.
class AJsonSaveObjectDirty : public ASaveObjectDirty {
 protected:
  AJsonSaveObjectDirty() = default;
  DirtyFlag DirtyFlagValue() const override { return _dirtyFlag; }
  void SetDirtyFlagValue(DirtyFlag flag) override { _dirtyFlag = flag; }

 private:
  DirtyFlag _dirtyFlag = DirtyFlag::NoChange;
};

// A storage whose saving the saving manager schedules from its record's flag.
class IDataStorageDirty : public virtual IDirtyFlag {
 public:
  using SavingTimeChangeHandler = engine::Delegate<void(IDataStorageDirty*, SavingTime)>;

  virtual void AddOnSavingTimeChangeEvent(SavingTimeChangeHandler handler) = 0;
  virtual void RemoveOnSavingTimeChangeEvent(const SavingTimeChangeHandler& handler) = 0;
  // Saves now, whatever the time given; errors reach the caller.
  virtual void SaveEventHandle(SavingTime savingTime) = 0;
  virtual SavingTime CurrentSavingTime() const = 0;
  // Names the storage in logs.
  virtual const std::string& StorageName() const = 0;
};

}  // namespace zindle
