#pragma once
// The version check at every start, once the save data has loaded (priority Late).
//
// When the app data holds an update promise ("upd") whose version the running build has reached,
// the promised reward is granted silently, the running version is written as the one last
// rewarded for ("ver"), the promise is cleared, EventUpdateRewardGranted is raised and
// "ClaimReward" shows the reward; the remote check runs once that window closes. Otherwise the
// remote check runs at once: when the remote "version" names a target (the higher of the newest
// and the required version) above the running one, a new promise with a newly made reward
// replaces any earlier one and "ForceUpdate" opens, forced when the running version is below the
// required one.
//
// Versions are saved with all four components ("1.3.00.6"): with three, a target that differed
// from the running version in the package alone read back as already reached, and the reward was
// paid at every start. Three-component texts of older saves read with package 0.
//
// A promise that does not read (no version text, no reward of the game's kinds) is logged and
// dropped; without remote values nothing is shown and an open promise stays.

#include <memory>
#include <string>

#include "core/versioning/version_number.h"
#include "platform/engine/component.h"
#include "services/version/i_version_windows.h"

namespace zindle {

class RemoteConfigValue;

class VersionChecker : public engine::Behaviour {
 public:
  std::shared_ptr<IVersionWindows> Windows;

  // "{0}.{1}.{2:00}.{3}": the three-component text with the package after it.
  static std::string SavedVersionText(const VersionNumber& version);

  // The whole check (above); Start queues it.
  void Check();
  void RunRemoteCheck();

  // What this run did, for tools and the program: the update reward granted (null when none)
  // and whether an update was offered.
  const std::shared_ptr<AZindleRewardInstance>& GrantedReward() const { return _grantedReward; }
  bool PromptedThisRun() const { return _prompted; }

 protected:
  void Start() override;

 private:
  void GrantUpdateReward(const VersionNumber& current);
  void OnRemoteVersion(const RemoteConfigValue& value);

  std::shared_ptr<AZindleRewardInstance> _grantedReward;
  bool _prompted = false;
};

}  // namespace zindle
