#include "services/ads/mediated/mediated_rewarded_video_ads.h"

#include <utility>

#include "services/ads/mediated/mediation_sdk.h"

namespace zindle {

void MediatedRewardedVideoAds::DelayedInit() {
  if (_initialized) return;
  engine::RewardedVideoEvents& e = MediationSdk().RewardedVideo();
  e.Rewarded.Connect(this, [this](const engine::AdPlacement& placement) { OnRewarded(placement); });
  e.ShowFailed.Connect(this, [this](const engine::AdError& error) { OnShowFailed(error); });
  e.Closed.Connect(this, [this] { OnClosed(); });
  e.AvailabilityChanged.Connect(this, [this](bool available) { OnAvailabilityChanged(available); });
  // Opened, started, ended and clicked need nothing from the game.
  _initialized = true;
}

void MediatedRewardedVideoAds::OnDisable() {
  // The grace routine stops with the component: settle the closed video now rather than hold its
  // id for good.
  if (_awaitingLateReward) Finish(false);
}

void MediatedRewardedVideoAds::OnDestroy() {
  _onLoadedChange.Clear();
  _onWatchResult.Clear();
  if (!_initialized) return;
  // The SDK outlives this component; it must not call into it once it is gone.
  engine::RewardedVideoEvents& e = MediationSdk().RewardedVideo();
  e.Rewarded.DisconnectAll(this);
  e.ShowFailed.DisconnectAll(this);
  e.Closed.DisconnectAll(this);
  e.AvailabilityChanged.DisconnectAll(this);
  _initialized = false;
}

bool MediatedRewardedVideoAds::IsLoaded(const std::optional<std::string>& adTag) const {
  (void)adTag;
  return _initialized && MediationSdk().IsRewardedVideoAvailable();
}

bool MediatedRewardedVideoAds::ShowIfReady(const std::string& uniqueVideoID, const std::optional<std::string>& adTag) {
  if (!IsLoaded(adTag) || _watchingVideoID.has_value()) return false;
  _watchingVideoID = uniqueVideoID;
  if (adTag.has_value()) {
    MediationSdk().ShowRewardedVideo(*adTag);
  } else {
    MediationSdk().ShowRewardedVideo();
  }
  return true;
}

void MediatedRewardedVideoAds::Finish(bool completed) {
  if (_graceRoutine.IsRunning()) StopCoroutine(_graceRoutine);
  _graceRoutine = engine::Coroutine();
  _awaitingLateReward = false;
  // Released before the listeners hear of it, so one of them may start the next video at once.
  std::optional<std::string> id = std::exchange(_watchingVideoID, std::nullopt);
  _onWatchResult.Emit(id, completed);
}

void MediatedRewardedVideoAds::OnRewarded(const engine::AdPlacement& placement) {
  (void)placement;
  if (_watchingVideoID.has_value()) {
    Finish(true);
    return;
  }
  // Too late to know which video it was for; listeners that count rewards still hear of it.
  _onWatchResult.Emit(std::nullopt, true);
}

void MediatedRewardedVideoAds::OnShowFailed(const engine::AdError& error) {
  (void)error;
  if (_watchingVideoID.has_value()) {
    Finish(false);
    return;
  }
  _onWatchResult.Emit(std::nullopt, false);
}

void MediatedRewardedVideoAds::OnClosed() {
  if (_watchingVideoID.has_value() && !_awaitingLateReward) {
    _awaitingLateReward = true;
    if (LateRewardGraceSeconds > 0.0f) _graceRoutine = StartCoroutine(WaitForLateReward());
    // No wait asked for, or none possible: the close settles it.
    if (_awaitingLateReward && !_graceRoutine) Finish(false);
  }
  _onLoadedChange.Emit(IsLoaded(std::nullopt));
}

engine::Routine MediatedRewardedVideoAds::WaitForLateReward() {
  co_await engine::WaitForSecondsRealtime{static_cast<double>(LateRewardGraceSeconds)};
  _graceRoutine = engine::Coroutine();
  if (_awaitingLateReward) Finish(false);
}

void MediatedRewardedVideoAds::OnAvailabilityChanged(bool available) {
  (void)available;
  // The SDK's own answer, not the event, says whether a video can be shown.
  _onLoadedChange.Emit(IsLoaded(std::nullopt));
}

}  // namespace zindle
