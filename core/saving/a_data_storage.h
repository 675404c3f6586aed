#pragma once
// The base of every save storage: one record in one file of the data directory.
//
// Path: "<data directory>/<id>.<extension>". A storage given a key word is locked: its file is one
// line of Base64 of the AES-128-CBC ciphertext of the record's UTF-8 text, with key and vector
// derived from the device identifier interleaved with the key word and the salt of the storage
// settings, so a locked file opens only on the device that wrote it. An unlocked file is the text
// itself.
//
// Loading never writes the save file. A file that cannot be used (it does not decrypt, or its text
// does not parse) is copied aside, a warning names the storage, and the storage holds its
// defaults; the next save replaces the bad file. A file that parses but was read only in part (a
// member that could not be read kept its default, a list element of an unknown type was dropped,
// an asset id gave no asset) is copied aside the same way and the rest of it is used. The copy goes to "<id>.bkp" when there
// is none yet, so that file keeps the first bad file ever met; a later, different bad file goes to
// "<id>.last.bkp", replacing the previous one there. The Base64 line of a locked file may end in
// white space (a newline left by an editor or a transfer); anything else about it is strict.
//
// A file that is there but cannot be read at all (no access, a folder in its place, an I/O error)
// is logged once; the storage holds its defaults and refuses every write until a later load reads
// the file or finds none, so the file is never written over by defaults. A refused write is logged
// once and counts as a failed save (failed_saves.h).
//
// Every write goes through a temporary file that is flushed and renamed over the target, so a kill
// at any moment leaves the old file or the new one, never a part. A kill can leave the temporary
// behind, though: a storage's first load removes those of processes that are gone from the data
// directory (engine::files::RemoveStaleTemporaries).
//
// The same record gives the same bytes (the cipher is deterministic), so a save whose bytes are
// those this storage last wrote or loaded whole, and which the file still holds when read back,
// leaves the file alone (no write, no flush); it is a save that worked all the same. A file
// removed or changed since is written again.
//
// Nothing secret (the device identifier, the key word, the salt, the key or vector) is logged or
// kept beyond the cipher.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/saving/crypt.h"
#include "core/saving/i_savable_object.h"

namespace zindle {

// What the last Load() found.
enum class LoadResult : int {
  NotLoaded = 0,  // Load() has not run
  Loaded = 1,     // the file was read into the record
  Missing = 2,    // there was no file: defaults
  Corrupt = 3,    // the file did not decrypt or parse: copied aside, defaults
  Unreadable = 4, // the file is there but cannot be read: defaults, writes refused
};

const char* ToString(LoadResult result);

class ADataStorage : public virtual ISavableObject {
 public:
  // A non-empty key word locks the storage; the cipher is made here (which reads the device
  // identifier and the storage settings, and throws std::runtime_error when either is missing).
  // The constructor does not load.
  ADataStorage(std::string uniqueSaveID, std::string keyWord, std::string extension);
  ~ADataStorage() override;
  ADataStorage(const ADataStorage&) = delete;
  ADataStorage& operator=(const ADataStorage&) = delete;

  // "<data directory>/<id>.<extension>", always with "/".
  static std::string GetFilePath(const std::string& uniqueSaveID, const std::string& extension);

  void Dispose() { Dispose(true); }

  virtual bool Save() = 0;
  virtual bool SaveAsync(SaveCallback callback) = 0;
  virtual void WriteDefaults() = 0;

  // Reads the file into the record, or falls back to the defaults (missing, bad or unreadable
  // file: see above). Returns true.
  bool Load(bool overrideExisting);

  const std::string& FilePath() const { return _filePath; }
  // Where a bad file is copied first, and where later different ones go.
  std::string BackupFilePath() const;
  std::string LatestBackupFilePath() const;

  bool Locked() const { return _locked; }
  const std::string& UniqueSaveID() const { return _uniqueSaveID; }
  const std::string& FileExtension() const { return _fileExtension; }
  // Whether the file existed at the last load.
  bool SaveFileExists() const { return _saveFileExists.load(); }
  LoadResult LastLoadResult() const { return _lastLoadResult.load(); }
  // True while writes are refused: the last load met a file it could not read.
  bool WritesRefused() const { return _writesRefused.load(); }
  bool IsDisposed() const { return _disposed; }

 protected:
  // Marks the storage disposed, once. Subclasses release their own state first and then call
  // their base's Dispose(disposing).
  virtual void Dispose(bool disposing);

  // Fills the record from the text. False, or a engine::json::JsonError, means the text is not a
  // record: Load() then treats the file as bad.
  virtual bool ParseData(const std::string& data, bool overrideExisting) = 0;

  // Encrypts when locked and replaces the file atomically (unless it holds those bytes already),
  // or does nothing while writes are refused. Either way the outcome goes to FailedSaves; a failed
  // write throws. Subclasses add work after the write.
  virtual void SaveData(const std::string& data);

  // For ParseData: the text was read only in part (see ReadFaults). Load then keeps a copy of the
  // file before anything can replace it.
  void NotePartialRead(std::string what);

  // The text of the file's bytes (a UTF-8 byte-order mark is dropped), decrypted when locked.
  // False when it does not decrypt.
  bool ReadData(const std::string& bytes, std::string& data) const;

  // Encrypts with the storage's own cipher (locked storages only).
  std::string EncryptText(std::string_view text) const;

 private:
  // Copies the file's bytes aside under the backup rule and logs what is used instead.
  void KeepBadFile(const std::string& bytes, const std::string& reason, const char* used);
  void RemoveStaleTemporaries();
  // Replaces the file with the bytes unless it holds exactly them already.
  void WriteFile(std::string bytes);
  // What the file is known to hold after a load or a write; forgotten when that is not known.
  void KnowFileHolds(std::optional<std::string> bytes);

  std::string _filePath;
  bool _locked = false;
  std::string _uniqueSaveID;
  std::string _fileExtension;
  std::unique_ptr<Crypt> _crypt;
  bool _disposed = false;
  std::atomic<bool> _saveFileExists{false};
  std::atomic<LoadResult> _lastLoadResult{LoadResult::NotLoaded};
  std::atomic<bool> _writesRefused{false};
  std::atomic<bool> _refusalLogged{false};
  std::atomic<bool> _temporariesSwept{false};
  // Set by ParseData during a load; read by that load on the same thread.
  std::string _partialRead;
  // The bytes this storage last wrote to or loaded whole from its file. Loads and saves may run on
  // a worker.
  std::mutex _fileBytesLock;
  std::optional<std::string> _fileBytes;
};

}  // namespace zindle
