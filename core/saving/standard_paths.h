#pragma once
// Where the save files live.

#include <string>

namespace zindle {

class StandardPaths {
 public:
  // The application's data directory (engine::Application::persistentDataPath(): the --data
  // directory, else the per-user data folder), created when missing. Throws std::runtime_error
  // when it cannot be made.
  static std::string SaveDataDirectory();
};

}  // namespace zindle
