#pragma once
// The interstitial numbers, from the remote value "interstitial_config": a JSON object whose
// members are all optional whole numbers; a missing one keeps its default.
//
// A value is taken whole or not at all: text that is not a JSON object, a member of the wrong type
// or outside 0 .. its limit (a negative cost, a token count in the millions) refuses the whole
// value, and the caller keeps the defaults.

#include <optional>
#include <string>
#include <string_view>

namespace zindle {

struct InterstitialConfig {
  // The highest level index and token count a remote value may name.
  static constexpr int kMaxLevelIndex = 100'000;
  static constexpr int kMaxTokens = 10'000;

  int MinLevelIndex = 4;                  // "min_lvl_index"; applied only when > 0
  int SkipCostTokens = 10;                // "skip_cost_tokens"; 0 or less: never skipped
  int SkipTokenMaxLimit = 15;             // "max_tokens"
  int SkipTokensPerLevelCompletion = 5;   // "tokens_per_lvl_completion"
  int SkipTokensPerRewardedVideo = 10;    // "tokens_per_rewarded_video"
  int SkipTokensPerInterstitialShown = 5; // "tokens_per_interstitial_seen"
  int SkipTokensPerGoal = 1;              // "tokens_per_goal"

  // The record the text holds, or none (with the reason in `why`) when it is refused.
  static std::optional<InterstitialConfig> Parse(std::string_view text, std::string* why = nullptr);

  friend bool operator==(const InterstitialConfig&, const InterstitialConfig&) = default;
};

}  // namespace zindle
