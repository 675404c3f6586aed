// A level file. The loader refuses it whole with a LevelFileError, or gives a level that writes
// back and reads again to the same level, and that builds its objects.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "gameplay/levels/level_loader.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/serialization/json.h"
#include "platform/serialization/serializer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MuteLog();
  fuzz::RegisterGameTypes();
  // The level's objects are made in the engine's world, as when its template is instantiated.
  static const std::unique_ptr<engine::Player> player = std::make_unique<engine::Player>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zindle::LevelData level;
  try {
    level = zindle::LevelLoader::ParseLevel(fuzz::Text(data, size), "level.json");
  } catch (const zindle::LevelFileError&) {
    return 0;
  }
  const std::string written = engine::json::Dump(engine::json::ToJson(level));
  zindle::LevelData again;
  try {
    again = zindle::LevelLoader::ParseLevel(written, "written.json");
  } catch (const zindle::LevelFileError& e) {
    fuzz::Fail(std::string("a written level does not read: ") + e.what() + "\n" + written);
  }
  const std::string rewritten = engine::json::Dump(engine::json::ToJson(again));
  if (rewritten != written) fuzz::Fail("written and read again, the level changed:\n" + written + "\n" + rewritten);

  engine::GameObject* root = engine::GameObject::Create("level");
  zindle::LevelLoader::BuildLevel(level, *root);
  engine::DestroyImmediate(root);
  return 0;
}
