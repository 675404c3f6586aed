#pragma once
// The banner of the mediation SDK. The SDK holds one banner at a time, loaded for a position and a
// size; asking for another position or size loads a new one. Whether the banner is meant to be on
// screen is tracked apart from loading, so a load that completes while the banner should be hidden
// is hidden at once, and one started by a show request stays visible.

#include "gameplay/ads/i_ads.h"
#include "platform/engine/component.h"
#include "platform/sdk/ad_mediation_sdk.h"

namespace zindle {

class MediatedBannerAds : public engine::Behaviour, public IBannerAds {
 public:
  bool AutoPreload = true;
  // Seconds of scaled game time.
  int AutoPreloadDelay = 5;
  // The advert service picks a banner loaded at Normal size, and the game asks for the bottom.
  BannerSize PreloadSize = BannerSize::Normal;
  BannerPosition PreloadPosition = BannerPosition::Bottom;

  // Undefined and Small give the standard banner, Normal and Smart the smart one, Large the
  // large one; anything else throws std::out_of_range naming "bannerSize".
  static engine::SdkBannerSize ToSdkSize(BannerSize bannerSize);
  // Top stays at the top, every other position goes to the bottom; a value outside the enum
  // throws std::out_of_range naming "bannerPosition".
  static engine::SdkBannerPosition ToSdkPosition(BannerPosition bannerPosition);

  // ---- IBannerAds ----
  bool ShowIfReady(BannerPosition position, BannerSize size) override;
  void Hide(BannerPosition position) override;
  bool IsLoaded(BannerPosition position, BannerSize size) const override;

  // Asks the SDK for a banner; false while one is loading or when one is already loaded for this
  // position and size.
  bool Load(BannerPosition position, BannerSize size);

  // State, for tools and tests.
  bool IsShown() const { return _isShown; }
  bool IsLoading() const { return _isLoading; }
  BannerPosition CurrentPosition() const { return _bannerPosition; }
  BannerSize CurrentSize() const { return _bannerSize; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Preload();
  void OnBannerLoaded();
  void OnBannerLoadFailed(const engine::AdError& error);

  BannerPosition _bannerPosition = BannerPosition::None;
  BannerSize _bannerSize = BannerSize::Undefined;
  engine::SdkBannerPosition _sdkPosition = engine::SdkBannerPosition::Bottom;
  engine::SdkBannerSize _sdkSize = engine::SdkBannerSize::Standard;
  bool _isLoaded = false;
  bool _isShown = false;
  bool _isLoading = false;
  bool _subscribed = false;
};

}  // namespace zindle
