/*
 * Builds the save directory's path for the running platform and, for the desktop ones, makes sure
 * it exists. SaveDataDirectory picks a platform's path builder; the builders start at the per-user
 * data folder and add folders through AppendDirectory, and Created then makes the whole chain on
 * disk. The builders do not create the path they return. IncludeCompanyName is read at each call,
 * so changing it moves later answers but no files.
 */
#include "core/saving/standard_paths.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/application.h"
#include "platform/engine/files.h"

namespace zindle {

bool StandardPaths::IncludeCompanyName = false;

namespace {

const bool kRegistered = [] {
  DomainReloadHandler::RegisterClearOnReload("StandardPaths::IncludeCompanyName",
                                             [] { StandardPaths::IncludeCompanyName = false; });
  return true;
}();

std::string Created(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories also answers false for a directory that was there already, so its return
  // value cannot show a failure; the error code and a look at the disk decide.
  if (ec || !std::filesystem::is_directory(dir)) {
    throw std::runtime_error("[StandardPaths] SaveDataDirectory - cannot create the save directory '" + dir +
                             "'" + (ec ? ": " + ec.message() : std::string()));
  }
  return dir;
}

}  // namespace

std::string StandardPaths::SaveDataDirectory() {
  (void)kRegistered;
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::OSXPlayer:
    case engine::RuntimePlatform::OSXEditor:
      return Created(OSX::GetApplicationSupportPath("Saves"));
    case engine::RuntimePlatform::WindowsPlayer:
    case engine::RuntimePlatform::WindowsEditor:
      return Created(Windows::GetPath("Saves"));
    case engine::RuntimePlatform::LinuxPlayer:
      return Created(Linux::GetSaveDirectory());
    default:
      // The data directory is made by the application itself, owner-only.
      return engine::Application::persistentDataPath();
  }
}

std::string StandardPaths::Windows::GetPath(const std::string& subdirectory) {
  return AppendDirectory(AppendProductPath(AppendDirectory(engine::Application::userDataHome(), "My Games")),
                         subdirectory);
}

std::string StandardPaths::OSX::GetApplicationSupportPath(const std::string& subdirectory) {
  return AppendDirectory(
      AppendProductPath(AppendDirectory(engine::Application::userDataHome(), "Application Support")),
      subdirectory);
}

std::string StandardPaths::Linux::GetSaveDirectory() {
  return AppendProductPath(engine::Application::userDataHome());
}

std::string StandardPaths::AppendProductPath(const std::string& path) {
  // With path "/d", company "A" and product "B" this gives "/d/A/B" when the flag is set and
  // "/d/B" when it is not.
  std::string out = path;
  if (IncludeCompanyName) out = AppendDirectory(out, engine::Application::companyName());
  return AppendDirectory(out, engine::Application::productName());
}

std::string StandardPaths::AppendDirectory(const std::string& path, const std::string& directory) {
  // Joining an empty name would leave a trailing separator, so an empty name adds no level at all.
  if (directory.empty()) return path;
  return (std::filesystem::path(path) / engine::files::CleanForPath(directory)).string();
}

}  // namespace zindle
