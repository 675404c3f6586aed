// The levels list. The loader refuses it with a LevelFileError, or gives a list that writes back
// and reads again to the same list.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "gameplay/levels/level_loader.h"
#include "platform/serialization/json.h"
#include "platform/serialization/serializer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MuteLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zindle::LevelsListData list;
  try {
    list = zindle::LevelLoader::ParseLevelsList(fuzz::Text(data, size), "levels.json");
  } catch (const zindle::LevelFileError&) {
    return 0;
  }
  if (list.levels.empty()) fuzz::Fail("an empty levels list was taken");
  const std::string written = engine::json::Dump(engine::json::ToJson(list));
  zindle::LevelsListData again;
  try {
    again = zindle::LevelLoader::ParseLevelsList(written, "written.json");
  } catch (const zindle::LevelFileError& e) {
    fuzz::Fail(std::string("a written list does not read: ") + e.what() + "\n" + written);
  }
  if (again.levels != list.levels) fuzz::Fail("written and read again, the list changed:\n" + written);
  return 0;
}
