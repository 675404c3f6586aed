#pragma once
// The storage of one dirty record: its record's flag decides when it is saved, and the saving
// manager keeps the schedule (saving_manager.h).
//
// Flag -> saving time: NoChange -> None, Manual -> unchanged (the owner saves), OnApplicationPause
// -> ApplicationPaused, WithinOneSecond -> OneSecond, OnEndOfFrame -> EndOfFrame, Immediate -> a
// save before SetDirty returns. Every save ends by clearing the flag, which brings the saving time
// back to None. An immediate save that fails is logged and tried again within a second, so the
// record's flag never stays stuck at its highest value.

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "core/saving/a_save_object_dirty.h"
#include "core/saving/crypt.h"
#include "core/saving/dirty_flag.h"
#include "core/saving/i_data_storage_dirty.h"
#include "core/saving/i_savable_object.h"
#include "core/saving/json_data_storage.h"
#include "core/saving/saving_manager.h"
#include "core/saving/storage_settings.h"
#include "platform/engine/log.h"

namespace zindle {

template <class T>
class JsonDataStorageDirty : public JsonDataStorage<T>, public IDataStorageDirty {
  static_assert(std::is_base_of_v<ASaveObjectDirty, T>, "a dirty storage keeps a dirty save object");
  using Base = JsonDataStorage<T>;

 public:
  static constexpr const char* kNotInitializedMessage =
      "[JsonDataStorageDirty] Setting dirty flag before data storage is fully initialized. Perhaps SetDirty was "
      "called in WriteDefaults() of the SaveObject?";

  JsonDataStorageDirty(std::string uniqueSaveID, std::string keyWord, bool autoLoad, std::string extension = "dat")
      : JsonDataStorageDirty(std::move(uniqueSaveID), std::move(keyWord), nullptr, autoLoad, std::move(extension)) {}

  JsonDataStorageDirty(std::string uniqueSaveID, std::string keyWord,
                       std::shared_ptr<const ScriptableObjectDictionary> customDictionary, bool autoLoad,
                       std::string extension = "dat")
      : Base(typename Base::DeferInitialize{}, std::move(uniqueSaveID), std::move(keyWord),
             std::move(customDictionary), std::move(extension)) {
    // Run from here, so that this class's own subscription to the record's flag is in place
    // when the record first gets its defaults.
    this->Initialize(autoLoad);
    SavingManager::AddDataStorage(this);
    _isInitialized = true;
  }

  ~JsonDataStorageDirty() override { JsonDataStorageDirty::Dispose(true); }
  using Base::Dispose;

  // IDirtyFlag, forwarded to the record.
  void SetDirty(DirtyFlag flag) override { Record().SetDirty(flag); }
  DirtyFlag GetDirtyFlag() const override { return Record().GetDirtyFlag(); }
  void ClearDirty() { Record().ClearDirty(); }

  // IDataStorageDirty.
  void AddOnSavingTimeChangeEvent(SavingTimeChangeHandler handler) override {
    OnSavingTimeChangeEvent.Add(std::move(handler));
  }
  void RemoveOnSavingTimeChangeEvent(const SavingTimeChangeHandler& handler) override {
    OnSavingTimeChangeEvent.Remove(handler);
  }
  void SaveEventHandle(SavingTime savingTime) override {
    (void)savingTime;
    this->Save();
  }
  SavingTime CurrentSavingTime() const override { return _currentSavingTime; }
  const std::string& StorageName() const override { return this->UniqueSaveID(); }

  bool IsInitialized() const { return _isInitialized; }

  bool SaveAsync(SaveCallback callback) override {
    const DirtyFlag before = this->Data() ? this->Data()->GetDirtyFlag() : DirtyFlag::NoChange;
    const bool started = Base::SaveAsync(std::move(callback));
    if (started) _flagAtAsyncSave = before;
    return started;
  }

 protected:
  // The record's listener: maps its new flag to a saving time.
  void OnDirtyFlagChange(ISaveObjectDirty* obj, DirtyFlag previousFlag) {
    if (!_isInitialized) throw std::logic_error(kNotInitializedMessage);
    const SavingTime remembered = _currentSavingTime;
    switch (obj->GetDirtyFlag()) {
      case DirtyFlag::NoChange:
        _currentSavingTime = SavingTime::None;
        break;
      case DirtyFlag::Manual:
        break;
      case DirtyFlag::OnApplicationPause:
        _currentSavingTime = SavingTime::ApplicationPaused;
        break;
      case DirtyFlag::WithinOneSecond:
        _currentSavingTime = SavingTime::OneSecond;
        break;
      case DirtyFlag::OnEndOfFrame:
        _currentSavingTime = SavingTime::EndOfFrame;
        break;
      case DirtyFlag::Immediate:
        SaveImmediately(previousFlag);
        return;
      default:
        throw std::out_of_range("[JsonDataStorageDirty] OnDirtyFlagChange() - DirtyFlag " +
                                std::to_string(static_cast<int>(obj->GetDirtyFlag())) + " is out of range");
    }
    if (_currentSavingTime != remembered) OnSavingTimeChangeEvent.Invoke(this, remembered);
  }

  void OnSaveObjectCreated(T& saveObject) override {
    Base::OnSaveObjectCreated(saveObject);
    saveObject.AddDirtyFlagChangeListener(DirtyHandler());
  }

  void OnSaveObjectDisposed(T& saveObject) override {
    saveObject.RemoveDirtyFlagChangeListener(DirtyHandler());
    Base::OnSaveObjectDisposed(saveObject);
  }

  // Writes, then clears the record's flag. A save on a worker leaves the clearing to its
  // completion on the main thread, where the flag and the schedule live.
  void SaveData(const std::string& data) override {
    Base::SaveData(data);
    if (AJsonDataStorage::OnStorageWorker()) {
      _clearAfterAsyncSave = true;
    } else {
      ClearDirty();
      SettleSavingTime();
    }
  }

  void OnAsyncCompleted() override {
    if (!_clearAfterAsyncSave.exchange(false)) return;
    // A flag raised while the worker wrote stands for a change the file may not hold yet.
    if (this->Data() && this->Data()->GetDirtyFlag() == _flagAtAsyncSave) {
      ClearDirty();
      SettleSavingTime();
    }
  }

  void Dispose(bool disposing) override {
    if (!_dirtyDisposed) {
      this->JoinWorker();
      _dirtyDisposed = true;
      if (disposing && _isInitialized) SavingManager::RemoveDataStorage(this);
    }
    Base::Dispose(disposing);
  }

  engine::Event<IDataStorageDirty*, SavingTime> OnSavingTimeChangeEvent;

 private:
  ASaveObjectDirty& Record() const {
    T* record = this->Data();
    if (record == nullptr) throw std::logic_error("[JsonDataStorageDirty] the storage is disposed");
    return *record;
  }

  ASaveObjectDirty::DirtyChangeHandler DirtyHandler() {
    return ASaveObjectDirty::DirtyChangeHandler::template Bind<&JsonDataStorageDirty::OnDirtyFlagChange>(this);
  }

  // After a save of a clean record nothing may stay scheduled. The record's clearing normally
  // sees to it; a record replaced by a load without override starts clean and never reports a
  // change, so the schedule is settled here.
  void SettleSavingTime() {
    T* record = this->Data();
    if (record == nullptr || record->GetDirtyFlag() != DirtyFlag::NoChange) return;
    if (_currentSavingTime == SavingTime::None) return;
    const SavingTime remembered = _currentSavingTime;
    _currentSavingTime = SavingTime::None;
    OnSavingTimeChangeEvent.Invoke(this, remembered);
  }

  void SaveImmediately(DirtyFlag previousFlag) {
    (void)previousFlag;
    std::string failure;
    try {
      this->Save();
      return;
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "an unknown error";
    }
    engine::Log::Error("[JsonDataStorageDirty] the immediate save of '" + this->UniqueSaveID() +
                       "' failed; it is tried again within a second: " + failure);
    // Left at Immediate, the flag would drop every later request; bring it down to a scheduled retry.
    ASaveObjectDirty& record = Record();
    record.ClearDirty();
    record.SetDirty(DirtyFlag::WithinOneSecond);
  }

  bool _isInitialized = false;
  SavingTime _currentSavingTime = SavingTime::None;
  bool _dirtyDisposed = false;
  std::atomic<bool> _clearAfterAsyncSave{false};
  DirtyFlag _flagAtAsyncSave = DirtyFlag::NoChange;
};

// A dirty storage whose record can also be exported as text and imported back. Exported text of a
// locked storage is encrypted with a cipher keyed by the key word alone, so it opens on any device
// that has the game's settings: it is an obfuscated transfer form, not a protected one.
template <class T>
class JsonDataStorageDirtyExternal : public JsonDataStorageDirty<T> {
  using Base = JsonDataStorageDirty<T>;

 public:
  JsonDataStorageDirtyExternal(std::string uniqueSaveID, std::string keyWord, bool autoLoad,
                               std::string extension = "dat")
      : Base(std::move(uniqueSaveID), std::string(keyWord), autoLoad, std::move(extension)) {
    if (this->Locked()) {
      const auto settings = StorageSettings::Current();
      _crypt = std::make_unique<Crypt>(keyWord, settings->Salt(), 128, 2);
    }
    std::fill(keyWord.begin(), keyWord.end(), '\0');
  }

  // Stops a running worker before any part of the storage is torn down.
  ~JsonDataStorageDirtyExternal() override { this->Dispose(); }

  // The record's text, encrypted with the key-word cipher when locked and not disableEncryption.
  std::string ExternalSaveData(bool disableEncryption) {
    T* record = this->Data();
    if (record == nullptr) throw std::logic_error("[JsonDataStorageDirtyExternal] the storage is disposed");
    std::string text;
    {
      std::lock_guard serializer(AJsonDataStorage::GlobalJsonSerializerLock());
      std::lock_guard object(record->SyncRoot());
      text = engine::json::SerializeText(*record, false, this->CustomDictionary());
    }
    if (_crypt && !disableEncryption) return _crypt->Encrypt(text);
    return text;
  }

  // Reads exported text into the record (a new record unless overrideExisting). False, with the
  // record untouched, when the text does not decrypt or is not a record of this kind.
  bool ExternalLoadData(const std::string& data, bool overrideExisting, bool disableEncryption) {
    std::string text;
    if (_crypt && !disableEncryption) {
      if (!_crypt->Decrypt(data, text, true)) return false;
    } else {
      text = data;
    }
    // Imported text comes from outside: check it on a scratch record first, so a bad text never
    // leaves the real one half read.
    try {
      T scratch;
      scratch.WriteDefaults();
      engine::json::PopulateText(text, scratch, AJsonDataStorage::MakeReadOptions(this->CustomDictionary()));
    } catch (const engine::json::JsonError& e) {
      engine::Log::Warning("[JsonDataStorageDirtyExternal] ExternalLoadData() - the text for '" +
                           this->UniqueSaveID() + "' is not a record: " + e.what());
      return false;
    }
    return this->ParseData(text, overrideExisting);
  }

 private:
  std::unique_ptr<Crypt> _crypt;
};

}  // namespace zindle
