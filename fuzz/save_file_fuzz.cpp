// A save file as it lies in the data directory: the Base64 line, the cipher, the record's JSON.
// Input: one byte choosing the storage, then the file's bytes (for the currency's import, the
// exported text).

#include <cstddef>
#include <cstdint>

#include "fuzz/save_storages.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUpSaveTargets();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view file = fuzz::Text(data + 1, size - 1);
  switch (data[0] % fuzz::kStorageChoices) {
    case 0: fuzz::CheckSaveFile<zindle::AppDataSO>("appdata", file); break;
    case 1: fuzz::CheckSaveFile<zindle::CampaignDataSO>("cmp", file); break;
    case 2: fuzz::CheckSaveFile<zindle::PlayerDataSO>("player", file); break;
    case 3: fuzz::CheckSaveFile<zindle::CurrencySO>("_CRC", file); break;
    case 4: fuzz::CheckSaveFile<zindle::TimeManagerSO>("casy", file); break;
    default: fuzz::CheckCurrencyImport(file, false); break;
  }
  return 0;
}
