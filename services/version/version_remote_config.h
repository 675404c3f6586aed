#pragma once
// The remote value "version": the newest published version, the lowest version allowed to play
// without the forced prompt, and what updating pays.
//
//   {"newest_ver": "1.3.0", "req_ver": "1.1.0", "upd_rew": {"$type": "curr", "id": "coins", "amt": 100}}
//
// Both version texts must read as versions (VersionNumber::Parse), else the value is refused
// whole. A missing or unreadable "upd_rew" gives the default reward (logged): a promise needs a
// reward to keep.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/versioning/version_number.h"
#include "meta/rewards/a_zindle_reward_definition.h"

namespace zindle {

struct VersionRemoteConfig {
  static constexpr const char* kRemoteKey = "version";

  std::string NewestVersion;    // "newest_ver"
  std::string RequiredVersion;  // "req_ver"
  std::shared_ptr<AZindleRewardDefinition> UpdateReward;  // "upd_rew"

  VersionNumber Newest;
  VersionNumber Required;

  // The record the text holds, or none (the reason in `why`).
  static std::optional<VersionRemoteConfig> Parse(std::string_view text, std::string* why = nullptr);

  // The higher of the required and the newest version.
  VersionNumber Target() const { return Required > Newest ? Required : Newest; }
};

}  // namespace zindle
