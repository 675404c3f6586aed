// The achievement states' file (_ach.dat) as the cipher gives it: the target locks the text with
// the storage's own key, so every input reaches the states' reader. Input: the file's text.
//
// A load refuses the file (Corrupt: copied aside byte for byte, no states) or takes it (Loaded),
// and states taken save and load again to the same states, read whole this time.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/saving/js_data_storage.h"
#include "core/saving/storage_settings.h"
#include "fuzz/save_storages.h"
#include "meta/achievements/achievement_state_utils.h"
#include "meta/achievements/achievement_states_so.h"

namespace {

using zindle::achievements::AchievementStatesSO;
using zindle::achievements::AchievementStateUtils;

class OpenStates : public zindle::JSDataStorage<AchievementStatesSO> {
 public:
  explicit OpenStates(bool suppressLoading)
      : zindle::JSDataStorage<AchievementStatesSO>(
            AchievementStateUtils::kStorageId,
            zindle::StorageSettings::Current()->KeyWord(AchievementStateUtils::kStorageId), suppressLoading) {}
  using zindle::ADataStorage::EncryptText;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUpSaveTargets();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  fuzz::ClearScratchDataDirectory();
  std::string file;
  {
    OpenStates sealer(true);
    file = sealer.Locked() ? sealer.EncryptText(text) : std::string(text);
  }
  const std::string path = zindle::ADataStorage::GetFilePath(AchievementStateUtils::kStorageId, "dat");
  engine::files::WriteAtomic(path, file);

  std::string taken;
  std::string backup;
  {
    OpenStates storage(false);
    backup = storage.BackupFilePath();
    const zindle::LoadResult result = storage.LastLoadResult();
    if (result == zindle::LoadResult::Corrupt) {
      if (storage.Data()->States.has_value()) fuzz::Fail("'_ach': a refused file left states");
      if (fuzz::FileBytes(backup) != file) fuzz::Fail("'_ach': a refused file was not copied aside as it was");
      return 0;
    }
    if (result != zindle::LoadResult::Loaded) fuzz::Fail(std::string("'_ach': a load ended ") + zindle::ToString(result));
    taken = fuzz::RecordText(*storage.Data());
    if (!storage.Save()) fuzz::Fail("'_ach': the states taken from the file did not save");
  }
  std::error_code ec;
  std::filesystem::remove(backup, ec);
  OpenStates again(false);
  if (again.LastLoadResult() != zindle::LoadResult::Loaded) fuzz::Fail("'_ach': the file the storage wrote does not load");
  if (fuzz::Exists(backup)) fuzz::Fail("'_ach': the file the storage wrote was read only in part");
  const std::string reread = fuzz::RecordText(*again.Data());
  if (reread != taken) fuzz::Fail("'_ach': saved and loaded again, the states changed:\n" + taken + "\n" + reread);
  return 0;
}
