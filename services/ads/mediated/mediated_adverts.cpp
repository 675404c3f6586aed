#include "services/ads/mediated/mediated_adverts.h"

#include <typeinfo>

#include "core/variables/a_variable.h"
#include "platform/engine/game_object.h"
#include "services/ads/mediated/mediated_rewarded_video_ads.h"
#include "services/ads/mediated/mediation_sdk.h"

namespace zindle {

void MediatedAdverts::Awake() {
  AAdverts::Awake();
  engine::GameObject* go = GetGameObject();
  // The components found on the object, whether or not they are switched on now.
  if (go->GetComponent<IBannerAds>() != nullptr) MediationSdk().Init(AndroidAppID, {engine::AdUnit::Banner});
  if (go->GetComponent<IInterstitialAds>() != nullptr) MediationSdk().Init(AndroidAppID, {engine::AdUnit::Interstitial});
  if (IsActiveAndEnabled()) {
    StartCoroutine(InitRewardedVideo());
  } else {
    // A system switched off in the scene still serves its components; it cannot run routines, so
    // the step is taken here.
    engine::Routine init = InitRewardedVideo();
    init.Step();
  }
}

engine::Routine MediatedAdverts::InitRewardedVideo() {
  IRewardedVideoAds* rewarded = GetGameObject()->GetComponent<IRewardedVideoAds>();
  if (rewarded == nullptr) co_return;
  MediationSdk().Init(AndroidAppID, {engine::AdUnit::RewardedVideo});
  auto* mediated = dynamic_cast<MediatedRewardedVideoAds*>(rewarded);
  if (mediated == nullptr) {
    throw InvalidCastError("[MediatedAdverts] InitRewardedVideo() - the rewarded video component " +
                           TypeDisplayName(typeid(*rewarded)) + " is not a MediatedRewardedVideoAds");
  }
  mediated->DelayedInit();
}

void MediatedAdverts::OnApplicationPause(bool paused) { MediationSdk().OnApplicationPause(paused); }

}  // namespace zindle
