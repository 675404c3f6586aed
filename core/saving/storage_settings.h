#pragma once
// The fixed secrets of the save files: the salt every locked storage derives its key with, and
// each storage's key word. They live in the game's configuration (settings/storage.json under the
// content directory), never in code, and are never logged: changing either makes every file that
// was written with it unreadable.
//
// The file: {"salt": "<32 hex digits>", "keyWords": {"<storage id>": "<word>", ...}}.
//
// Where it is found, unless a path is set: $ZINDLE_CONTENT_DIR/settings/storage.json; else the
// content directory the build was given (the ZINDLE_CONTENT_DIR definition); else
// content/settings/storage.json relative to the working directory.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zindle {

class StorageSettings {
 public:
  static constexpr const char* kContentDirVariable = "ZINDLE_CONTENT_DIR";
  static constexpr const char* kRelativePath = "settings/storage.json";

  // Reads and checks the file. Throws std::runtime_error naming the file (never a value) when it
  // is missing, is not JSON, or holds a salt that is not 32 hex digits or a key word that is not
  // a string.
  static StorageSettings Load(const std::string& path);
  // The same from the file's text; `source` names it in errors.
  static StorageSettings Parse(std::string_view text, const std::string& source = "storage settings");

  // The path Load() uses when none was set (see above).
  static std::string DefaultPath();

  // The process-wide settings, loaded on first use from the set path or DefaultPath(). Safe from
  // any thread; the answer stays valid when the settings are replaced meanwhile.
  static std::shared_ptr<const StorageSettings> Current();
  // Loads from this path on the next Current() (an empty path returns to the default).
  static void SetPath(std::string path);
  // Uses these settings from now on (tools and tests that bring their own).
  static void SetCurrent(StorageSettings settings);
  // Forgets the loaded settings and the set path.
  static void Reset();

  StorageSettings() = default;
  StorageSettings(std::array<std::uint8_t, 16> salt, std::map<std::string, std::string, std::less<>> keyWords);

  const std::array<std::uint8_t, 16>& Salt() const { return salt_; }
  // The key word of a storage id; empty when the settings name none (the storage is then not
  // locked).
  const std::string& KeyWord(std::string_view storageId) const;
  bool HasKeyWord(std::string_view storageId) const;

 private:
  std::array<std::uint8_t, 16> salt_{};
  std::map<std::string, std::string, std::less<>> keyWords_;
};

}  // namespace zindle
