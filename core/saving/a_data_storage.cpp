/*
 * Moves one record between memory and its file, while subclasses supply the parsing and the
 * defaults. Load() reads the bytes, decrypts them if locked and passes the text to ParseData(); a
 * failure on the way leads to defaults and a matching LoadResult. SaveData() encrypts if locked
 * and lets WriteFile() skip or replace the file. The two paths meet in _writesRefused, which a
 * load sets and a save obeys, and in _fileBytes, the content the file is believed to hold.
 */
#include "core/saving/a_data_storage.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "core/saving/data_storage_utils.h"
#include "core/saving/failed_saves.h"
#include "core/saving/standard_paths.h"
#include "core/saving/storage_settings.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/system_info.h"
#include "platform/serialization/json.h"

namespace zindle {

namespace files = engine::files;

namespace {

// Both values go into deriving the key, so changing either makes existing locked files
// undecryptable, and Load() would then report them as Corrupt.
constexpr int kKeySize = 128;
constexpr unsigned kIterations = 2;

void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

// Path minus its last four characters (".dat"), then the new ending.
std::string ReplaceEnding(const std::string& path, const char* ending) {
  // "/d/player.dat" has 13 characters, so 9 are kept and ".bkp" gives "/d/player.bkp". A path
  // under four characters yields the ending alone.
  const std::size_t keep = path.size() >= 4 ? path.size() - 4 : 0;
  return path.substr(0, keep) + ending;
}

}  // namespace

const char* ToString(LoadResult result) {
  switch (result) {
    case LoadResult::NotLoaded: return "NotLoaded";
    case LoadResult::Loaded: return "Loaded";
    case LoadResult::Missing: return "Missing";
    case LoadResult::Corrupt: return "Corrupt";
    case LoadResult::Unreadable: return "Unreadable";
  }
  return "?";
}

// Members initialise in declaration order, so the path is built before the id and extension are
// moved from.
ADataStorage::ADataStorage(std::string uniqueSaveID, std::string keyWord, std::string extension)
    : _filePath(GetFilePath(uniqueSaveID, extension)),
      _locked(!keyWord.empty()),
      _uniqueSaveID(std::move(uniqueSaveID)),
      _fileExtension(std::move(extension)) {
  if (_locked) {
    const auto settings = StorageSettings::Current();
    std::string deviceId = engine::SystemInfo::deviceUniqueIdentifier();
    std::string password = DataStorageUtils::AddStrings(deviceId, keyWord);
    try {
      _crypt = std::make_unique<Crypt>(password, settings->Salt(), kKeySize, kIterations);
    } catch (...) {
      // Unwinding would free these strings without zeroing them, hence the wipe before the
      // rethrow.
      Wipe(password);
      Wipe(deviceId);
      Wipe(keyWord);
      throw;
    }
    Wipe(password);
    Wipe(deviceId);
  }
  Wipe(keyWord);
}

ADataStorage::~ADataStorage() = default;

std::string ADataStorage::GetFilePath(const std::string& uniqueSaveID, const std::string& extension) {
  return StandardPaths::SaveDataDirectory() + "/" + uniqueSaveID + "." + extension;
}

std::string ADataStorage::BackupFilePath() const { return ReplaceEnding(_filePath, ".bkp"); }
std::string ADataStorage::LatestBackupFilePath() const { return ReplaceEnding(_filePath, ".last.bkp"); }

void ADataStorage::Dispose(bool disposing) {
  (void)disposing;
  _disposed = true;
}

bool ADataStorage::Load(bool overrideExisting) {
  if (!_temporariesSwept.exchange(true)) RemoveStaleTemporaries();

  // Three outcomes follow: an exception means the file is there but unreadable, no value means
  // there is no file, and a value goes on to decryption.
  std::optional<std::string> bytes;
  try {
    // Bounded: a file far larger than any save is not ours to read into memory.
    bytes = engine::json::ReadFile(_filePath);
  } catch (const std::exception& e) {
    // Defaults written over a file we could not read would lose whatever it holds.
    _saveFileExists = true;
    WriteDefaults();
    _lastLoadResult = LoadResult::Unreadable;
    KnowFileHolds(std::nullopt);
    // exchange() returns the old flag, so repeated unreadable loads log once until a load gets
    // past the read.
    if (!_writesRefused.exchange(true)) {
      engine::Log::Error("[ADataStorage] Load() - the save file of '" + _uniqueSaveID + "' cannot be read (" +
                         e.what() + "); the defaults are used and the file is not written over");
    }
    return true;
  }
  // Cleared before the content is judged: a missing or corrupt file may be replaced by the next
  // save, unlike an unreadable one.
  _writesRefused = false;
  _refusalLogged = false;

  // Stays unknown unless the whole file parses, so the first save after a corrupt or partial load
  // really writes.
  KnowFileHolds(std::nullopt);
  if (!bytes) {
    _saveFileExists = false;
    WriteDefaults();
    _lastLoadResult = LoadResult::Missing;
    return true;
  }
  _saveFileExists = true;

  std::string data;
  if (!ReadData(*bytes, data)) {
    KeepBadFile(*bytes, "cannot be decrypted", "the defaults are used");
    WriteDefaults();
    _lastLoadResult = LoadResult::Corrupt;
    return true;
  }

  bool parsed = false;
  std::string why = "does not hold a record";
  _partialRead.clear();
  try {
    parsed = ParseData(data, overrideExisting);
  } catch (const engine::json::JsonError& e) {
    // The decrypted text is the player's record, not a secret; the message helps find the fault.
    why = std::string("does not parse (") + e.what() + ")";
  }
  Wipe(data);
  if (!parsed) {
    _partialRead.clear();
    KeepBadFile(*bytes, why, "the defaults are used");
    WriteDefaults();
    _lastLoadResult = LoadResult::Corrupt;
    return true;
  }
  if (!_partialRead.empty()) {
    // The next save writes what the record holds now, without what could not be read.
    KeepBadFile(*bytes, "was read only in part (" + _partialRead + ")", "the rest of it is used");
    _partialRead.clear();
  } else {
    KnowFileHolds(std::move(bytes));
  }
  _lastLoadResult = LoadResult::Loaded;
  return true;
}

void ADataStorage::NotePartialRead(std::string what) {
  if (!_partialRead.empty()) _partialRead += "; ";
  _partialRead += what;
}

void ADataStorage::RemoveStaleTemporaries() {
  const std::filesystem::path folder = std::filesystem::path(_filePath).parent_path();
  const auto removed = files::RemoveStaleTemporaries(folder.empty() ? std::filesystem::path(".") : folder);
  for (const auto& path : removed) {
    engine::Log::Info("[ADataStorage] Load() - removed " + path.filename().string() +
                      ", left by a write that was cut short");
  }
}

bool ADataStorage::ReadData(const std::string& bytes, std::string& data) const {
  std::string_view text = bytes;
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
  if (!_locked) {
    data.assign(text);
    return true;
  }
  // Editors and file transfers end the line; Base64 itself has no white space.
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  // For "AAAA\r\n" the last kept index is 3, giving length 4; text of white space alone becomes
  // empty.
  text = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
  return _crypt->Decrypt(text, data, true);
}

void ADataStorage::KeepBadFile(const std::string& bytes, const std::string& reason, const char* used) {
  const std::string first = BackupFilePath();
  std::string kept;
  try {
    // Bad file A goes to the first backup, and meeting A again writes nothing. A different B then
    // goes to the latest backup, where a later C replaces it.
    auto existing = files::ReadAll(first);
    if (!existing) {
      files::WriteAtomic(first, bytes);
      kept = first;
    } else if (*existing == bytes) {
      kept = first;
    } else {
      // The first backup is never replaced; the latest different bad file is kept beside it.
      const std::string latest = LatestBackupFilePath();
      auto previous = files::ReadAll(latest);
      if (!previous || *previous != bytes) files::WriteAtomic(latest, bytes);
      kept = latest;
    }
  } catch (const std::exception& e) {
    // A failed copy does not stop the load; returning here skips the warning below, which would
    // claim a copy was kept.
    engine::Log::Error("[ADataStorage] Load() - the save file of '" + _uniqueSaveID + "' " + reason +
                       " and could not be copied aside (" + e.what() + "); " + used);
    return;
  }
  engine::Log::Warning("[ADataStorage] Load() - the save file of '" + _uniqueSaveID + "' " + reason +
                       "; it is kept as " + kept + " and " + used);
}

void ADataStorage::SaveData(const std::string& data) {
  // A refusal returns normally while a failed write throws, so a caller that must tell a refusal
  // from success checks WritesRefused().
  if (_writesRefused) {
    FailedSaves::Record(_uniqueSaveID, true);
    if (!_refusalLogged.exchange(true)) {
      engine::Log::Warning("[ADataStorage] SaveData() - '" + _uniqueSaveID +
                           "' is not saved: its file could not be read, and is not written over");
    }
    return;
  }
  try {
    // Encryption sits inside the try so that a cipher failure is recorded as a failed save too.
    WriteFile(_locked ? _crypt->Encrypt(data) : data);
  } catch (...) {
    FailedSaves::Record(_uniqueSaveID, true);
    throw;
  }
  FailedSaves::Record(_uniqueSaveID, false);
}

void ADataStorage::WriteFile(std::string bytes) {
  // Held across the comparison, the write and the update, so concurrent saves cannot leave
  // _fileBytes describing another save's content.
  std::lock_guard lock(_fileBytesLock);
  // Read back only when the bytes match what was last known: the file may have been removed or
  // edited since, and then it is written again.
  if (_fileBytes && *_fileBytes == bytes && files::HoldsExactly(_filePath, bytes)) return;
  // Forgotten before the write: if WriteAtomic() throws, the next save cannot take the shortcut on
  // stale knowledge.
  _fileBytes.reset();
  files::WriteAtomic(_filePath, bytes);
  _fileBytes = std::move(bytes);
}

void ADataStorage::KnowFileHolds(std::optional<std::string> bytes) {
  std::lock_guard lock(_fileBytesLock);
  _fileBytes = std::move(bytes);
}

std::string ADataStorage::EncryptText(std::string_view text) const {
  // The cipher exists just when the constructor got a non-empty key word, so arriving here without
  // one is a caller's mistake.
  if (!_crypt) throw std::logic_error("[ADataStorage] EncryptText() - the storage is not locked");
  return _crypt->Encrypt(text);
}

}  // namespace zindle
