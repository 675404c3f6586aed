// The serializer's documents with "$type", over a registry holding the game's kinds: the stage
// objects of a level, the currency pockets and amounts of a wallet, and the reward definitions and
// instances (as the rewards and as the save records declare them). Input: one byte choosing
// the declared type, then the document's text.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/currency/currency_amount.h"
#include "economy/currency/currency_pocket_so.h"
#include "economy/currency/wallet.h"
#include "fuzz/fuzz_support.h"
#include "gameplay/levels/level_data.h"
#include "gameplay/save/reward_instance.h"
#include "meta/rewards/a_zindle_reward_definition.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "meta/rewards/reward_json_types.h"
#include "platform/serialization/json.h"
#include "platform/serialization/serializer.h"

namespace {

namespace json = engine::json;

// A document the reader takes must write a text that reads again to the same text.
template <class T>
void CheckRoundTrip(std::string_view text) {
  json::ReadOptions options;
  std::vector<std::string> unresolved;
  std::vector<std::string> skipped;
  std::size_t unread = 0;
  options.unresolvedAssetIds = &unresolved;
  options.skippedTypeNames = &skipped;
  options.unreadMembers = &unread;
  T value{};
  try {
    value = json::DeserializeText<T>(text, options);
  } catch (const json::JsonError&) {
    return;
  }
  const std::string written = json::SerializeText(value);
  T again{};
  try {
    again = json::DeserializeText<T>(written);
  } catch (const json::JsonError& e) {
    fuzz::Fail(std::string("a written document does not read: ") + e.what() + "\n" + written);
  }
  const std::string rewritten = json::SerializeText(again);
  if (rewritten != written) fuzz::Fail("written and read again, the value changed:\n" + written + "\n" + rewritten);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MuteLog();
  fuzz::RegisterGameTypes();
  zindle::RegisterRewardJsonTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::Text(data + 1, size - 1);
  switch (data[0] % 9) {
    case 0: CheckRoundTrip<std::vector<std::shared_ptr<zindle::StageObjectData>>>(text); break;
    case 1: CheckRoundTrip<std::unique_ptr<zindle::StageObjectData>>(text); break;
    case 2: CheckRoundTrip<std::unique_ptr<zindle::BaseWalletData>>(text); break;
    case 3: CheckRoundTrip<std::vector<std::shared_ptr<zindle::ACurrencyPocketSO>>>(text); break;
    case 4: CheckRoundTrip<std::map<std::string, std::unique_ptr<zindle::ICurrencyAmount>>>(text); break;
    case 5: CheckRoundTrip<zindle::StageData>(text); break;
    case 6: CheckRoundTrip<std::shared_ptr<zindle::AZindleRewardDefinition>>(text); break;
    case 7: CheckRoundTrip<std::shared_ptr<zindle::AZindleRewardInstance>>(text); break;
    default: CheckRoundTrip<std::shared_ptr<zindle::IRewardInstance>>(text); break;
  }
  return 0;
}
