#pragma once
// An advert system: one ad network's components (banner, interstitial, popup, rewarded video),
// all on the system's own object. The advert manager asks the system for the component of a kind
// and gets it only while it exists and is enabled.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "gameplay/ads/i_ads.h"

namespace zindle {

class AAdverts : public engine::Behaviour {
 public:
  bool SetDontDestroyOnLoad = true;

  ~AAdverts() override;

  IBannerAds* Banner() const;
  IPopupAds* Popup() const;
  IInterstitialAds* Interstitial() const;
  IRewardedVideoAds* RewardedVideo() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  // A component remembered twice: as its advert-kind interface, and as the engine component whose
  // liveness and enabled flag decide whether the system offers it.
  template <class I>
  struct Remembered {
    I* kind = nullptr;
    engine::Ref<engine::Component> component;

    void Take(engine::GameObject* go);
    I* Get() const;
    void Clear() {
      kind = nullptr;
      component.Reset();
    }
  };

  Remembered<IBannerAds> _banner;
  Remembered<IPopupAds> _popup;
  Remembered<IInterstitialAds> _interstitial;
  Remembered<IRewardedVideoAds> _rewardedVideo;
};

}  // namespace zindle
