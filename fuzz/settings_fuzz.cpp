// The settings files of content/settings/: "storage.json" (the salt and the storages' key words)
// and "ads.json". The input is handed to both readers. Each refuses it with its error, or gives
// settings that write back and read again the same.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "content/ads_settings.h"
#include "core/saving/storage_settings.h"
#include "fuzz/fuzz_support.h"
#include "platform/crypto/bytes.h"
#include "platform/crypto/hex.h"
#include "platform/serialization/json.h"

namespace {

// Refusal means a std::runtime_error from the first parse; another exception type would escape
// this check. The comparison is between parsed values, not texts, so the input may differ from
// what is written in spacing or member order.
void CheckStorageSettings(std::string_view text) {
  zindle::StorageSettings read;
  try {
    read = zindle::StorageSettings::Parse(text);
  } catch (const std::runtime_error&) {
    return;
  }
  engine::json::Json document = engine::json::Json::object();
  // Parse takes the salt as hex, so the value held in the settings has to be encoded again before
  // it is written.
  document["salt"] = engine::crypto::HexEncode(read.Salt());
  // Set before the loop so that settings with no key words still write an empty object for this
  // member.
  document["keyWords"] = engine::json::Json::object();
  for (const auto& [id, word] : read.KeyWords()) document["keyWords"][id] = word;
  const std::string written = engine::json::Dump(document);
  zindle::StorageSettings again;
  try {
    // Unlike the first parse, a refusal here is a failure: the text was built from settings the
    // reader had already accepted.
    again = zindle::StorageSettings::Parse(written);
  } catch (const std::runtime_error& e) {
    fuzz::Fail(std::string("written storage settings do not read: ") + e.what());
  }
  if (again.Salt() != read.Salt() || again.KeyWords() != read.KeyWords()) {
    fuzz::Fail("written and read again, the storage settings changed");
  }
}

// Same round trip as for the storage settings, over the two ids alone; anything else in the input
// is left out of the written document and not compared.
void CheckAdsSettings(std::string_view text) {
  zindle::content::AdsSettings read;
  try {
    read = zindle::content::ParseAdsSettings(text);
  } catch (const std::runtime_error&) {
    return;
  }
  engine::json::Json document = engine::json::Json::object();
  document["AndroidAppID"] = read.AndroidAppID;
  document["RemoveAdsProductID"] = read.RemoveAdsProductID;
  zindle::content::AdsSettings again;
  try {
    again = zindle::content::ParseAdsSettings(engine::json::Dump(document));
  } catch (const std::runtime_error& e) {
    fuzz::Fail(std::string("written ads settings do not read: ") + e.what());
  }
  if (again.AndroidAppID != read.AndroidAppID || again.RemoveAdsProductID != read.RemoveAdsProductID) fuzz::Fail("written and read again, the ads settings changed");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MuteLog();
  return 0;
}

// No byte is spent on choosing a reader, so an empty input is tested too. A refusal returns only
// from its own check, and the other reader still gets the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  CheckStorageSettings(text);
  CheckAdsSettings(text);
  return 0;
}
