#pragma once
// How the version check shows its two windows, "ForceUpdate" and "ClaimReward", both on the root
// layer. The windows belong to a folder beside this one, so the game's content supplies this.
//
// Each opening answers false when the window could not be opened; the closed callback then never
// runs.

#include <functional>
#include <memory>

#include "core/versioning/version_number.h"
#include "meta/rewards/a_zindle_reward_instance.h"

namespace zindle {

class IVersionWindows {
 public:
  virtual ~IVersionWindows() = default;
  virtual bool OpenForceUpdate(const VersionNumber& userVersion, const VersionNumber& newVersion,
                               std::shared_ptr<AZindleRewardInstance> reward, bool forced,
                               std::function<void()> onClosed) = 0;
  virtual bool OpenClaimReward(std::shared_ptr<AZindleRewardInstance> reward, RewardFeedback claimCallback,
                               std::function<void()> onClosed) = 0;
};

}  // namespace zindle
