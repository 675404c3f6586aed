#include "core/saving/standard_paths.h"

#include "platform/engine/application.h"

namespace zindle {

std::string StandardPaths::SaveDataDirectory() { return engine::Application::persistentDataPath(); }

}  // namespace zindle
