#pragma once
// The rewarded video of the mediation SDK. The SDK loads videos by itself once its unit is
// initialised; this component holds the id of the video being watched from a successful show
// until the video's outcome is known, and reports (id, completed) once per show.
//
// Networks may report the reward only after the close. A close without a reward therefore keeps
// the id for LateRewardGraceSeconds of real time: a reward within that time still reports
// (id, true); otherwise the video counts as cancelled, (id, false). A reward that comes later
// still no longer knows its video and is reported without an id.

#include <optional>
#include <string>

#include "gameplay/ads/i_ads.h"
#include "platform/engine/component.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "platform/signals/signal.h"

namespace zindle {

class MediatedRewardedVideoAds : public engine::Behaviour, public IRewardedVideoAds {
 public:
  // Real seconds a closed video waits for a reward the network reports late.
  float LateRewardGraceSeconds = 1.0f;

  // Subscribes to the SDK's rewarded-video events; called by the advert system once the unit is
  // initialised. Later calls do nothing.
  void DelayedInit();

  // ---- IRewardedVideoAds ----
  // Refused while the SDK has no video or a video id is still held. A tag names the network's
  // placement; without one the SDK's default placement is used.
  bool ShowIfReady(const std::string& uniqueVideoID, const std::optional<std::string>& adTag) override;
  bool IsLoaded(const std::optional<std::string>& adTag) const override;
  engine::Signal<bool>& OnVideoLoadedChangeSignal() override { return _onLoadedChange; }
  RewardedVideoResultSignal& OnVideoWatchResultSignal() override { return _onWatchResult; }

  // State, for tools and tests.
  bool IsInitialized() const { return _initialized; }
  const std::optional<std::string>& WatchingVideoID() const { return _watchingVideoID; }
  // Closed without a reward so far, and waiting the grace time for a late one.
  bool IsAwaitingLateReward() const { return _awaitingLateReward; }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForLateReward();
  void OnRewarded(const engine::AdPlacement& placement);
  void OnShowFailed(const engine::AdError& error);
  void OnClosed();
  void OnAvailabilityChanged(bool available);
  // Reports the held video's outcome and lets the id go.
  void Finish(bool completed);

  std::optional<std::string> _watchingVideoID;
  bool _initialized = false;
  bool _awaitingLateReward = false;
  engine::Coroutine _graceRoutine;
  engine::Signal<bool> _onLoadedChange;
  RewardedVideoResultSignal _onWatchResult;
};

}  // namespace zindle
