#pragma once
// A storage of one plain save object (no dirty flag) in the engine's own JSON form, which here is
// the shared serializer's text without a dictionary. It loads and saves on the calling thread
// only.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "core/saving/a_data_storage.h"
#include "core/saving/a_save_object.h"
#include "core/saving/i_savable_object.h"
#include "core/saving/read_faults.h"
#include "platform/serialization/json.h"
#include "platform/serialization/serializer.h"

namespace zindle {

template <class T>
class JSDataStorage : public ADataStorage {
  static_assert(std::is_base_of_v<ASaveObject, T>, "a storage keeps a save object");

 public:
  // Loads the file at once unless suppressLoading (then only the defaults).
  JSDataStorage(std::string uniqueSaveID, std::string keyWord, bool suppressLoading)
      : ADataStorage(std::move(uniqueSaveID), std::move(keyWord), "dat") {
    if (suppressLoading) {
      WriteDefaults();
    } else {
      Load(true);
    }
    _saveObject->OnInitialized();
  }

  ~JSDataStorage() override { JSDataStorage::Dispose(true); }
  using ADataStorage::Dispose;

  T* Data() const { return _saveObject.get(); }

  bool Save() override {
    if (!_saveObject) throw std::logic_error("[JSDataStorage] Save() - the storage is disposed");
    SaveData(engine::json::SerializeText(*_saveObject));
    return !WritesRefused();
  }

  bool SaveAsync(SaveCallback callback) override {
    (void)callback;
    throw std::logic_error("[JSDataStorage] SaveAsync() - not implemented");
  }

  void WriteDefaults() override {
    if (!_saveObject) Adopt(std::make_unique<T>());
    _saveObject->WriteDefaults();
  }

 protected:
  bool ParseData(const std::string& data, bool overrideExisting) override {
    if (!_saveObject || !overrideExisting) {
      if (_saveObject) Release();
      WriteDefaults();
    }
    engine::json::ReadOptions options;
    ReadFaults faults;
    faults.Watch(options);
    engine::json::PopulateText(data, *_saveObject, options);
    if (faults.Any()) NotePartialRead(faults.Summary());
    return true;
  }

  void Dispose(bool disposing) override {
    if (_jsDisposed) return;
    _jsDisposed = true;
    if (disposing && _saveObject) Release();
    _saveObject.reset();
    ADataStorage::Dispose(disposing);
  }

 private:
  // Every record this storage holds answers its save requests, a replacing one included.
  void Adopt(std::unique_ptr<T> record) {
    _saveObject = std::move(record);
    _saveObject->AddSaveListener(ASaveObject::SaveHandler::template Bind<&JSDataStorage::OnSaveRequested>(this));
  }
  void Release() {
    _saveObject->RemoveSaveListener(ASaveObject::SaveHandler::template Bind<&JSDataStorage::OnSaveRequested>(this));
    _saveObject.reset();
  }
  void OnSaveRequested() { Save(); }

  std::unique_ptr<T> _saveObject;
  bool _jsDisposed = false;
};

}  // namespace zindle
