#pragma once
// The fixed secrets of the save files: the salt every locked storage derives its key with, and
// each storage's key word. They live in the game's configuration, never in code, and are never
// logged: changing either makes every file that was written with it unreadable.
//
// The file: {"salt": "<32 hex digits>", "keyWords": {"<storage id>": "<word>", ...}}.
//
// This layer knows no file of the game's: the program hands it the path (SetPath). Unless one was
// handed, the file named by $ZINDLE_STORAGE_SETTINGS is used (tools and test runs set it).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zindle {

class StorageSettings {
 public:
  static constexpr const char* kPathVariable = "ZINDLE_STORAGE_SETTINGS";

  // Reads and checks the file. Throws std::runtime_error naming the file (never a value) when it
  // is missing, is not JSON, or holds a salt that is not 32 hex digits or a key word that is not
  // a string.
  static StorageSettings Load(const std::string& path);
  // The same from the file's text; `source` names it in errors.
  static StorageSettings Parse(std::string_view text, const std::string& source = "storage settings");

  // The path Current() loads when none was set: $ZINDLE_STORAGE_SETTINGS, or empty.
  static std::string DefaultPath();
  // Whether a path was handed (SetPath) or settings were set (SetCurrent).
  static bool HasPath();

  // The process-wide settings, loaded on first use from the set path or DefaultPath(). Throws
  // std::runtime_error when neither names a file, as Load() does. Safe from any thread; the answer
  // stays valid when the settings are replaced meanwhile.
  static std::shared_ptr<const StorageSettings> Current();
  // Loads from this path on the next Current() (an empty path returns to the default).
  static void SetPath(std::string path);
  // Uses these settings from now on (tools and tests that bring their own).
  static void SetCurrent(StorageSettings settings);
  // Forgets the loaded settings and the set path.
  static void Reset();

  StorageSettings() = default;
  StorageSettings(std::array<std::uint8_t, 16> salt,
                  std::map<std::string, std::string, std::less<>> keyWords);

  const std::array<std::uint8_t, 16>& Salt() const { return salt_; }
  // The key word of a storage id; empty when the settings name none (the storage is then not
  // locked).
  const std::string& KeyWord(std::string_view storageId) const;
  bool HasKeyWord(std::string_view storageId) const;
  // Every storage id with its key word, as the file names them.
  const std::map<std::string, std::string, std::less<>>& KeyWords() const { return keyWords_; }

 private:
  std::array<std::uint8_t, 16> salt_{};
  std::map<std::string, std::string, std::less<>> keyWords_;
};

}  // namespace zindle
