/*
 * Reads JSON text into an InterstitialConfig through a table that pairs each key with its field
 * and upper limit, so one loop applies the same checks to them all. The record starts from the
 * defaults and is returned only after the last check passes, so a caller never receives a
 * half-filled one. Keys outside the table are ignored.
 */
#include "services/ads/interstitial_config.h"

#include <limits>

#include "platform/serialization/json.h"

namespace zindle {

std::optional<InterstitialConfig> InterstitialConfig::Parse(std::string_view text, std::string* why) {
  const auto refuse = [why](std::string reason) -> std::optional<InterstitialConfig> {
    if (why != nullptr) *why = std::move(reason);
    return std::nullopt;
  };
  std::string problem;
  const std::optional<engine::json::Json> parsed = engine::json::ParseObject(text, problem);
  if (!parsed) return refuse(problem);
  const engine::json::Json& json = *parsed;

  InterstitialConfig config;
  const struct {
    const char* key;
    int InterstitialConfig::*field;
    int max;
  } fields[] = {
      {"min_lvl_index", &InterstitialConfig::MinLevelIndex, kMaxLevelIndex},
      {"skip_cost_tokens", &InterstitialConfig::SkipCostTokens, kMaxTokens},
      {"max_tokens", &InterstitialConfig::SkipTokenMaxLimit, kMaxTokens},
      {"tokens_per_lvl_completion", &InterstitialConfig::SkipTokensPerLevelCompletion, kMaxTokens},
      {"tokens_per_rewarded_video", &InterstitialConfig::SkipTokensPerRewardedVideo, kMaxTokens},
      {"tokens_per_interstitial_seen", &InterstitialConfig::SkipTokensPerInterstitialShown, kMaxTokens},
      {"tokens_per_goal", &InterstitialConfig::SkipTokensPerGoal, kMaxTokens},
  };
  for (const auto& f : fields) {
    const auto it = json.find(f.key);
    if (it == json.end()) continue;
    // A key that is present but null is refused here, unlike a missing one.
    if (!it->is_number_integer()) return refuse(std::string("\"") + f.key + "\" is not a whole number");
    // A number beyond int64 reads as unsigned, so each form is compared in its own type.
    const bool inRange = it->is_number_unsigned()
                             ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(f.max)
                             : it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= f.max;
    // For max_tokens, 0 and 10000 pass, while -1 and 10001 refuse the whole text.
    if (!inRange) {
      return refuse(std::string("\"") + f.key + "\" = " + it->dump() + " is outside 0 .. " + std::to_string(f.max));
    }
    // The range check comes first, so the conversion to int cannot cut the number short.
    config.*f.field = it->get<int>();
  }
  return config;
}

}  // namespace zindle
