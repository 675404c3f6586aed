// A reward preset's remote value: taken whole, paying only sums of zero or more, or refused with the
// preset as it was; a value taken writes back as text that is taken again and writes the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "meta/rewards/reward_json_types.h"
#include "meta/rewards/reward_preset.h"

namespace {

// The preset's content as the asset would store it.
std::string Written(zindle::RewardPreset& preset) {
  preset.JsonText.clear();
  preset.OnBeforeSerialize();
  return preset.JsonText;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MuteLog();
  fuzz::RegisterGameTypes();
  zindle::RegisterRewardJsonTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::Text(data, size));
  zindle::RewardPreset preset;
  if (!preset.TryTakeRemoteText(text)) {
    if (!preset.JsonText.empty()) fuzz::Fail("a refused remote value changed the preset's text");
    return 0;
  }
  const std::string written = Written(preset);
  if (written.empty()) fuzz::Fail("a taken remote value left no content to write");
  zindle::RewardPreset again;
  if (!again.TryTakeRemoteText(written)) fuzz::Fail("a written preset is refused: " + written);
  if (Written(again) != written) fuzz::Fail("written and taken again, the preset changed: " + written);
  return 0;
}
