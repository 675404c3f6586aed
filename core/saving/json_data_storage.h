#pragma once
// A storage that keeps one save object in one file as JSON text, through the shared serializer:
// compact text, members in the order the record describes them, "$type" with the registered short
// name where a member holds a derived type, definition assets as the string ids of the storage's
// dictionary (null when there is none or the asset is not in it).
//
// T is a save object (ASaveObject) with a default constructor and a Describe() of its members.
//
// Threads: see a_json_data_storage.h. The game must not change a record while its storage loads
// or saves it on a worker; owners wait for the completion. A worker may still be running when the
// storage is destroyed; it is stopped before anything is torn down, which is why every storage
// class starts its destructor with Dispose(). A subclass does the same in its own destructor.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "core/saving/a_json_data_storage.h"
#include "core/saving/a_save_object.h"
#include "core/saving/i_savable_object.h"
#include "core/saving/read_faults.h"
#include "platform/engine/log.h"
#include "platform/serialization/json.h"
#include "platform/serialization/serializer.h"

namespace zindle {

template <class T>
class JsonDataStorage : public AJsonDataStorage {
  static_assert(std::is_base_of_v<ASaveObject, T>, "a JSON storage keeps a save object");
  static_assert(std::is_default_constructible_v<T>, "a save object needs a default constructor");

 public:
  JsonDataStorage(std::string uniqueSaveID, std::string keyWord, bool autoLoad, std::string extension = "dat")
      : JsonDataStorage(std::move(uniqueSaveID), std::move(keyWord), nullptr, autoLoad, std::move(extension)) {}
  using AJsonDataStorage::Dispose;

  JsonDataStorage(std::string uniqueSaveID, std::string keyWord,
                  std::shared_ptr<const ScriptableObjectDictionary> customDictionary, bool autoLoad,
                  std::string extension = "dat")
      : JsonDataStorage(DeferInitialize{}, std::move(uniqueSaveID), std::move(keyWord), std::move(customDictionary),
                        std::move(extension)) {
    Initialize(autoLoad);
  }

  ~JsonDataStorage() override { JsonDataStorage::Dispose(true); }

  // The save object; null once disposed. A load with overrideExisting false replaces it by a new
  // one, which ends the old one's life.
  T* Data() const { return _saveObject.get(); }

  // Serialises the record and writes the file, on the calling thread. Errors reach the caller;
  // false when the write was refused (WritesRefused()).
  bool Save() override {
    RequireLive("Save()");
    std::lock_guard serializer(GlobalJsonSerializerLock());
    std::string text;
    {
      std::lock_guard object(_saveObject->SyncRoot());
      text = engine::json::SerializeText(*_saveObject, false, _customDictionary.get());
    }
    SaveData(text);
    return !WritesRefused();
  }

  bool SaveAsync(SaveCallback callback) override {
    return StartWorker("SaveAsync()", [this] { Save(); }, [this] { return static_cast<ISavableObject*>(Data()); },
                       std::move(callback));
  }

  // Load(true) on a worker.
  bool LoadAsync(SaveCallback callback) {
    return StartWorker("LoadAsync()", [this] { Load(true); },
                       [this] { return static_cast<ISavableObject*>(Data()); }, std::move(callback));
  }

  // Makes the record when there is none, then puts it to its defaults.
  void WriteDefaults() override {
    if (!_saveObject) {
      _saveObject = std::make_unique<T>();
      OnSaveObjectCreated(*_saveObject);
    }
    _saveObject->WriteDefaults();
  }

  const ScriptableObjectDictionary* CustomDictionary() const { return _customDictionary.get(); }

 protected:
  struct DeferInitialize {};

  // For subclasses whose own overrides must take part in the first load: they call Initialize()
  // themselves once constructed.
  JsonDataStorage(DeferInitialize, std::string uniqueSaveID, std::string keyWord,
                  std::shared_ptr<const ScriptableObjectDictionary> customDictionary, std::string extension)
      : AJsonDataStorage(std::move(uniqueSaveID), std::move(keyWord), std::move(extension)),
        _customDictionary(std::move(customDictionary)) {}

  void Initialize(bool autoLoad) {
    if (autoLoad) {
      Load(true);
    } else {
      WriteDefaults();
    }
    _saveObject->OnInitialized();
  }

  // Present members replace what the record holds, absent ones keep it. Without overrideExisting
  // the record is first replaced by a new one with its defaults. What the read left out is noted
  // for Load (NotePartialRead).
  bool ParseData(const std::string& data, bool overrideExisting) override {
    if (_jsonDisposed) throw std::logic_error("[JsonDataStorage] ParseData() - the storage is disposed");
    if (_saveObject && !overrideExisting) {
      OnSaveObjectDisposed(*_saveObject);
      _saveObject.reset();
    }
    if (!_saveObject) WriteDefaults();

    std::lock_guard serializer(GlobalJsonSerializerLock());
    std::lock_guard object(_saveObject->SyncRoot());
    engine::json::ReadOptions options = MakeReadOptions(_customDictionary.get());
    ReadFaults faults;
    faults.Watch(options);
    try {
      engine::json::PopulateText(data, *_saveObject, options);
    } catch (const engine::json::JsonError& e) {
      if (!options.errorOnUnknownMember) throw;
      engine::Log::Warning("[JsonDataStorage] ParseData() - '" + UniqueSaveID() + "' read only in part: " + e.what());
      NotePartialRead(std::string("the read stopped: ") + e.what());
    }
    if (faults.Any()) NotePartialRead(faults.Summary());
    return true;
  }

  virtual void OnSaveObjectCreated(T& saveObject) {
    saveObject.AddSaveListener(ASaveObject::SaveHandler::template Bind<&JsonDataStorage::OnSaveRequested>(this));
    saveObject.AddAsyncSaveListener(
        ASaveObject::AsyncSaveHandler::template Bind<&JsonDataStorage::OnAsyncSaveRequested>(this));
  }

  virtual void OnSaveObjectDisposed(T& saveObject) {
    saveObject.RemoveSaveListener(ASaveObject::SaveHandler::template Bind<&JsonDataStorage::OnSaveRequested>(this));
    saveObject.RemoveAsyncSaveListener(
        ASaveObject::AsyncSaveHandler::template Bind<&JsonDataStorage::OnAsyncSaveRequested>(this));
  }

  void Dispose(bool disposing) override {
    if (_jsonDisposed) return;
    JoinWorker();
    _jsonDisposed = true;
    if (disposing && _saveObject) OnSaveObjectDisposed(*_saveObject);
    _saveObject.reset();
    _customDictionary.reset();
    AJsonDataStorage::Dispose(disposing);
  }

  void RequireLive(const char* operation) const {
    if (!_saveObject) throw std::logic_error("[JsonDataStorage] " + std::string(operation) + " - the storage is disposed");
  }

 private:
  void OnSaveRequested() { Save(); }
  void OnAsyncSaveRequested(SaveCallback callback) { SaveAsync(std::move(callback)); }

  std::shared_ptr<const ScriptableObjectDictionary> _customDictionary;
  std::unique_ptr<T> _saveObject;
  bool _jsonDisposed = false;
};

}  // namespace zindle
