// A save record's JSON as the cipher gives it: the target locks the text with the storage's own
// key, so every input reaches the record readers. Input: one byte choosing the storage, then the
// record's text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/save_storages.h"

namespace {

template <class Record>
void CheckRecord(const std::string& id, std::string_view text) {
  std::string file;
  {
    fuzz::ClearScratchDataDirectory();
    fuzz::OpenStorage<Record> sealer(id, false);
    file = sealer.Locked() ? sealer.EncryptText(text) : std::string(text);
  }
  fuzz::CheckSaveFile<Record>(id, file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUpSaveTargets();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::Text(data + 1, size - 1);
  switch (data[0] % fuzz::kStorageChoices) {
    case 0: CheckRecord<zindle::AppDataSO>("appdata", text); break;
    case 1: CheckRecord<zindle::CampaignDataSO>("cmp", text); break;
    case 2: CheckRecord<zindle::PlayerDataSO>("player", text); break;
    case 3: CheckRecord<zindle::CurrencySO>("_CRC", text); break;
    case 4: CheckRecord<zindle::TimeManagerSO>("casy", text); break;
    default: fuzz::CheckCurrencyImport(text, true); break;
  }
  return 0;
}
