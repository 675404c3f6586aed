#pragma once
// A fresh data directory per test, and the way back from it: the next test must not find this
// test's directory, device, storage settings or files.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/saving/storage_settings.h"
#include "platform/engine/application.h"
#include "platform/engine/system_info.h"

namespace test_support {

// The game's storage settings in the source tree.
inline std::string StorageSettingsPath() { return std::string(ZINDLE_SOURCE_DIR) + "/content/settings/storage.json"; }

// A new empty directory "<temp>/<prefix>-XXXXXX" made the application's data directory. Empty
// (and nothing set) when the directory could not be made.
inline std::filesystem::path MakeFreshDataDirectory(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  const std::filesystem::path dir = pattern;
  engine::Application::SetPersistentDataPath(dir.string());
  return dir;
}

// The same on the stand-in device `deviceId` with the game's storage settings, for fixtures that
// read or write save files.
inline std::filesystem::path UseFreshDataDirectory(const std::string& prefix, const char* deviceId) {
  std::filesystem::path dir = MakeFreshDataDirectory(prefix);
  if (dir.empty()) return dir;
  ::setenv(engine::SystemInfo::kDeviceIdVariable, deviceId, 1);
  engine::SystemInfo::Reset();
  zindle::StorageSettings::SetPath(StorageSettingsPath());
  return dir;
}

// Forgets the data directory, the test device and the storage settings, then removes the
// directory and what is in it.
inline void LeaveDataDirectory(const std::filesystem::path& dir) {
  engine::Application::SetPersistentDataPath("");
  ::unsetenv(engine::SystemInfo::kDeviceIdVariable);
  engine::SystemInfo::Reset();
  zindle::StorageSettings::Reset();
  if (dir.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace test_support
