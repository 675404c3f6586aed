#pragma once
// The game's save storages as the save targets drive them: one input is one save file of one
// storage. A load must either refuse the file (Corrupt: the file copied aside byte for byte, the
// record at its defaults) or take it (Loaded), and a record taken must save and load again to the
// same record, read whole this time.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/saving/a_data_storage.h"
#include "core/saving/json_data_storage_dirty.h"
#include "core/saving/storage_settings.h"
#include "economy/currency/currency_so.h"
#include "economy/timers/timer_info_so.h"
#include "fuzz/fuzz_support.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/player_data_so.h"
#include "platform/engine/files.h"
#include "platform/serialization/json.h"
#include "platform/serialization/serializer.h"

namespace fuzz {

template <class Record>
std::string RecordText(const Record& record, const zindle::ScriptableObjectDictionary* dictionary = nullptr) {
  return engine::json::Dump(engine::json::ToJson(record, dictionary));
}

inline bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

inline std::string FileBytes(const std::string& path) {
  std::optional<std::string> bytes = engine::files::ReadAll(path);
  if (!bytes) Fail("no file at " + path);
  return *bytes;
}

// A storage of the game's kind, with the cipher of its file at hand, and the dictionary its
// definition references go through (none for most files).
template <class Record>
class OpenStorage : public zindle::JsonDataStorageDirty<Record> {
 public:
  OpenStorage(const std::string& id, bool autoLoad,
              std::shared_ptr<const zindle::ScriptableObjectDictionary> dictionary = nullptr)
      : zindle::JsonDataStorageDirty<Record>(id, zindle::StorageSettings::Current()->KeyWord(id), std::move(dictionary),
                                             autoLoad, "dat") {}
  using zindle::ADataStorage::EncryptText;
};

template <class Record>
const std::string& DefaultRecordText(const std::string& id) {
  static const std::string text = [&] {
    ClearScratchDataDirectory();
    OpenStorage<Record> fresh(id, false);
    return RecordText(*fresh.Data());
  }();
  return text;
}

// Loads `file` as the save file of storage `id` and checks what must hold.
template <class Record>
void CheckSaveFile(const std::string& id, std::string_view file,
                   const std::shared_ptr<const zindle::ScriptableObjectDictionary>& dictionary = nullptr) {
  const std::string& defaults = DefaultRecordText<Record>(id);
  ClearScratchDataDirectory();
  const std::string path = zindle::ADataStorage::GetFilePath(id, "dat");
  engine::files::WriteAtomic(path, file);

  std::string taken;
  std::string backup;
  {
    OpenStorage<Record> storage(id, true, dictionary);
    backup = storage.BackupFilePath();
    const zindle::LoadResult result = storage.LastLoadResult();
    if (result == zindle::LoadResult::Corrupt) {
      if (RecordText(*storage.Data()) != defaults) Fail("'" + id + "': a refused file left a record that is not the defaults");
      if (FileBytes(backup) != file) Fail("'" + id + "': a refused file was not copied aside as it was");
      if (FileBytes(path) != file) Fail("'" + id + "': a refused file was changed by the load");
      return;
    }
    if (result != zindle::LoadResult::Loaded) {
      Fail("'" + id + "': a load ended " + zindle::ToString(result));
    }
    taken = RecordText(*storage.Data(), dictionary.get());
    if (!storage.Save()) Fail("'" + id + "': the record taken from the file did not save");
  }
  // The copy of a file read in part has done its work; the file just written must read whole.
  std::error_code ec;
  std::filesystem::remove(backup, ec);
  OpenStorage<Record> again(id, true, dictionary);
  if (again.LastLoadResult() != zindle::LoadResult::Loaded) {
    Fail("'" + id + "': the file the storage wrote does not load (" + zindle::ToString(again.LastLoadResult()) + ")");
  }
  if (Exists(backup)) Fail("'" + id + "': the file the storage wrote was read only in part");
  const std::string reread = RecordText(*again.Data(), dictionary.get());
  if (reread != taken) Fail("'" + id + "': saved and loaded again, the record changed:\n" + taken + "\n" + reread);
}

// Records imported as text (the currency's transfer form, key-word cipher unless plain): the
// import takes the text or leaves the record untouched, and an export imports again the same.
inline void CheckCurrencyImport(std::string_view text, bool plain) {
  using Storage = zindle::JsonDataStorageDirtyExternal<zindle::CurrencySO>;
  const std::string id = "_CRC";
  const std::string keyWord = zindle::StorageSettings::Current()->KeyWord(id);
  const std::string& defaults = DefaultRecordText<zindle::CurrencySO>(id);
  ClearScratchDataDirectory();
  std::string exported;
  std::string taken;
  {
    Storage storage(id, keyWord, false);
    if (!storage.ExternalLoadData(std::string(text), true, plain)) {
      if (RecordText(*storage.Data()) != defaults) Fail("a refused import changed the record");
      return;
    }
    taken = RecordText(*storage.Data());
    exported = storage.ExternalSaveData(plain);
  }
  Storage again(id, keyWord, false);
  if (!again.ExternalLoadData(exported, true, plain)) Fail("an exported record does not import");
  const std::string reread = RecordText(*again.Data());
  if (reread != taken) Fail("exported and imported again, the record changed:\n" + taken + "\n" + reread);
}

// The storages a save input may choose with its first byte.
inline constexpr std::size_t kStorageChoices = 6;  // the five files, and the currency's import

inline void SetUpSaveTargets() {
  MuteLog();
  RegisterGameTypes();
  ScratchDataDirectory();
}

}  // namespace fuzz
