#pragma once
// Where the save files live, by the platform the game runs on. The phone (the game's platform)
// and every platform not named below keep them in the application's data directory
// (engine::Application::persistentDataPath(): the --data directory, else the per-user data
// folder). The desktop players have folders of their own; this machine has no documents or
// application-support folder, so they are made in the per-user data folder as well
// (engine::Application::userDataHome()), each with its own subfolders.

#include <string>

namespace zindle {

class StandardPaths {
 public:
  // Puts the company's folder before the product's in the desktop paths. False after the reload
  // reset; nothing in the game sets it.
  static bool IncludeCompanyName;

  // The save directory, created when missing. Throws std::runtime_error naming the directory
  // when it cannot be made.
  static std::string SaveDataDirectory();

  class Windows {
   public:
    // <user data>/My Games/[company/]product/subdirectory.
    static std::string GetPath(const std::string& subdirectory);
  };
  class OSX {
   public:
    // <user data>/Application Support/[company/]product/subdirectory.
    static std::string GetApplicationSupportPath(const std::string& subdirectory);
  };
  class Linux {
   public:
    // <user data>/[company/]product.
    static std::string GetSaveDirectory();
  };

 private:
  static std::string AppendProductPath(const std::string& path);
  // `path` unchanged for an empty `directory`, else `path`/`directory` with the characters a file
  // name cannot hold replaced.
  static std::string AppendDirectory(const std::string& path, const std::string& directory);
};

}  // namespace zindle
