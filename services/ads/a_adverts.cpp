#include "services/ads/a_adverts.h"

#include "platform/engine/game_object.h"

namespace zindle {

template <class I>
void AAdverts::Remembered<I>::Take(engine::GameObject* go) {
  Clear();
  if (go == nullptr) return;
  kind = go->GetComponent<I>();
  if (kind != nullptr) component = dynamic_cast<engine::Component*>(kind);
  // An interface served by something other than a component has no liveness to follow.
  if (!component) kind = nullptr;
}

template <class I>
I* AAdverts::Remembered<I>::Get() const {
  engine::Component* c = component.Get();
  if (c == nullptr) return nullptr;
  // Only a behaviour can be switched off; any other component is always on.
  if (auto* b = dynamic_cast<engine::Behaviour*>(c); b != nullptr && !b->Enabled()) return nullptr;
  return kind;
}

AAdverts::~AAdverts() = default;

IBannerAds* AAdverts::Banner() const { return _banner.Get(); }
IPopupAds* AAdverts::Popup() const { return _popup.Get(); }
IInterstitialAds* AAdverts::Interstitial() const { return _interstitial.Get(); }
IRewardedVideoAds* AAdverts::RewardedVideo() const { return _rewardedVideo.Get(); }

void AAdverts::Awake() {
  engine::GameObject* go = GetGameObject();
  _banner.Take(go);
  _interstitial.Take(go);
  _popup.Take(go);
  _rewardedVideo.Take(go);
  if (SetDontDestroyOnLoad) engine::DontDestroyOnLoad(go);
}

void AAdverts::OnDestroy() {
  _banner.Clear();
  _popup.Clear();
  _interstitial.Clear();
  _rewardedVideo.Clear();
}

}  // namespace zindle
