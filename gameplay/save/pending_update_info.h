#pragma once
// The open promise of an update reward, kept in the app data under "upd" until a run reaches the
// promised version.

#include <memory>
#include <string>
#include <utility>

#include "gameplay/save/reward_instance.h"

namespace zindle {

class PendingUpdateInfo {
 public:
  // The version the player was asked to install, in three-component text ("1.3.00").
  std::string Version;
  // Granted once that version runs; written with its "$type".
  std::shared_ptr<IRewardInstance> PromisedReward;

  PendingUpdateInfo() = default;
  PendingUpdateInfo(std::string version, std::shared_ptr<IRewardInstance> promisedReward)
      : Version(std::move(version)), PromisedReward(std::move(promisedReward)) {}

  template <class V>
  void Describe(V& v) {
    // Read whole or not at all: a promise whose reward cannot be read could never be granted.
    v("v", Version);
    v("rew", PromisedReward);
  }
};

}  // namespace zindle
