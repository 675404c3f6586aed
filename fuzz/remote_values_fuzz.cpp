// The remote values: the service's document, then each value the game reads from it with the
// reader the game uses. The input is the document; it is also handed whole to every value reader,
// as a value's text. Each reader refuses a value (the game keeps its built-in one) or takes one
// that writes back and reads again the same; the document gives the values it holds, and those
// written as a document again give the same values.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "gameplay/level_manager/level_reward_definitions.h"
#include "gameplay/remote/remote_config_value.h"
#include "gameplay/terms/platform_overrides.h"
#include "platform/sdk/remote_config.h"
#include "services/ads/interstitial_config.h"
#include "platform/serialization/json.h"
#include "platform/serialization/serializer.h"

namespace {

using zindle::RemoteConfigValue;

bool SameReward(const zindle::LevelRewardDefinition& a, const zindle::LevelRewardDefinition& b) {
  return a.Coins == b.Coins && a.Multiplier == b.Multiplier;
}

void CheckRewardInRange(const zindle::LevelRewardDefinition& d) {
  if (!(d.Coins >= 0.0 && d.Coins <= zindle::kMaxLevelRewardCoins) ||
      !(d.Multiplier >= 0.0f && d.Multiplier <= zindle::kMaxLevelRewardMultiplier)) {
    fuzz::Fail("a level reward out of range was taken: " + nlohmann::json(d).dump());
  }
}

// "level_rewards", as the level manager's content reads it (it keeps its own on any exception).
void CheckLevelRewards(const std::string& value) {
  zindle::LevelRewardDefinitions read;
  try {
    read = zindle::ParseLevelRewardDefinitions(value);
  } catch (const std::exception&) {
    return;
  }
  CheckRewardInRange(read.BaseLevelReward);
  CheckRewardInRange(read.BonusLevelReward);
  const std::string written = nlohmann::json(read).dump();
  zindle::LevelRewardDefinitions again;
  try {
    again = zindle::ParseLevelRewardDefinitions(written);
  } catch (const std::exception& e) {
    fuzz::Fail(std::string("written level rewards do not read: ") + e.what() + "\n" + written);
  }
  if (!SameReward(read.BaseLevelReward, again.BaseLevelReward) ||
      !SameReward(read.BonusLevelReward, again.BonusLevelReward)) {
    fuzz::Fail("written and read again, the level rewards changed: " + written);
  }
}

// A link's remote override, as a link with a remote id reads it.
void CheckLinkOverride(const std::string& value) {
  std::optional<zindle::StringPlatformOverrides> read;
  if (!RemoteConfigValue(value).TryGetTypedValue(read)) return;
  const std::string written = engine::json::SerializeText(*read);
  std::optional<zindle::StringPlatformOverrides> again;
  if (!RemoteConfigValue(written).TryGetTypedValue(again)) fuzz::Fail("a written link override does not read: " + written);
  if (engine::json::SerializeText(*again) != written) fuzz::Fail("written and read again, the link override changed");
}

// A whole number: the two readers agree, and the number written reads again as itself.
void CheckWholeNumber(const std::string& value) {
  const RemoteConfigValue remote(value);
  int tried = 0;
  const bool took = remote.TryGetIntValue(tried);
  try {
    const int read = remote.IntValue();
    if (!took || read != tried) fuzz::Fail("IntValue and TryGetIntValue disagree on '" + value + "'");
  } catch (const std::invalid_argument&) {
    if (took) fuzz::Fail("IntValue refused what TryGetIntValue took: '" + value + "'");
  } catch (const std::out_of_range&) {
    if (took) fuzz::Fail("IntValue refused what TryGetIntValue took: '" + value + "'");
  }
  if (!took) return;
  int again = 0;
  if (!RemoteConfigValue(std::to_string(tried)).TryGetIntValue(again) || again != tried) {
    fuzz::Fail("the whole number " + std::to_string(tried) + " does not read as itself");
  }
}

// "interstitial_config": taken whole, within its limits, or refused with a reason; what is taken
// writes back as the same numbers.
void CheckInterstitialConfig(const std::string& value) {
  using zindle::InterstitialConfig;
  std::string why;
  const std::optional<InterstitialConfig> read = InterstitialConfig::Parse(value, &why);
  if (!read) {
    if (why.empty()) fuzz::Fail("an interstitial config was refused without a reason");
    return;
  }
  const int tokenCounts[] = {read->SkipCostTokens, read->SkipTokenMaxLimit, read->SkipTokensPerLevelCompletion,
                                read->SkipTokensPerRewardedVideo, read->SkipTokensPerInterstitialShown,
                                read->SkipTokensPerGoal};
  for (const int tokens : tokenCounts) {
    if (tokens < 0 || tokens > InterstitialConfig::kMaxTokens) fuzz::Fail("a token count out of range was taken");
  }
  if (read->MinLevelIndex < 0 || read->MinLevelIndex > InterstitialConfig::kMaxLevelIndex) {
    fuzz::Fail("a level index out of range was taken");
  }
  const nlohmann::json written = {{"min_lvl_index", read->MinLevelIndex},
                                  {"skip_cost_tokens", read->SkipCostTokens},
                                  {"max_tokens", read->SkipTokenMaxLimit},
                                  {"tokens_per_lvl_completion", read->SkipTokensPerLevelCompletion},
                                  {"tokens_per_rewarded_video", read->SkipTokensPerRewardedVideo},
                                  {"tokens_per_interstitial_seen", read->SkipTokensPerInterstitialShown},
                                  {"tokens_per_goal", read->SkipTokensPerGoal}};
  const std::optional<InterstitialConfig> again = InterstitialConfig::Parse(written.dump());
  if (!again || !(*again == *read)) fuzz::Fail("written and read again, the interstitial config changed: " + written.dump());
}

void CheckValueReaders(const std::string& value) {
  CheckLevelRewards(value);
  CheckInterstitialConfig(value);
  CheckLinkOverride(value);
  CheckWholeNumber(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MuteLog();
  fuzz::RegisterGameTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  CheckValueReaders(std::string(text));

  std::map<std::string, std::string> values;
  std::string problem;
  if (!engine::ParseRemoteValues(text, values, problem)) {
    if (!values.empty()) fuzz::Fail("a refused document gave values");
    if (problem.empty()) fuzz::Fail("a document was refused without a reason");
    return 0;
  }
  // Each key the game asks for.
  for (const char* key : {"level_rewards", "interstitial_config", "banner_min_lvl"}) {
    const auto it = values.find(key);
    if (it != values.end()) CheckValueReaders(it->second);
  }
  // The values again as a document of strings, which serve as themselves.
  engine::json::Json document = engine::json::Json::object();
  for (const auto& [key, value] : values) document[key] = value;
  std::map<std::string, std::string> again;
  if (!engine::ParseRemoteValues(engine::json::Dump(document), again, problem)) {
    fuzz::Fail("written values do not read: " + problem);
  }
  if (again != values) fuzz::Fail("written and read again, the remote values changed");
  return 0;
}
