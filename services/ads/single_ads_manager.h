#pragma once
// The advert service over one advert system. In developer mode a loaded mock system serves
// interstitials and rewarded videos instead.

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "services/ads/a_ads_manager.h"

namespace zindle {

class SingleAdsManager : public AAdsManager {
 public:
  engine::Ref<AAdverts> Adverts;
  engine::Ref<AAdverts> MockAdverts;

  // ---- IAds / AAdsManager ----
  bool IsInterstitialReady() const override;
  bool IsRewardedVideoReady() const override;
  bool IsPopupReady() const override;
  bool IsBannerReady() const override;
  bool HasRemoveAds() const override { return _hasRemoveAds; }
  void SetHasRemoveAds(bool value) override { _hasRemoveAds = value; }
  bool ShowInterstitialIfReady(const std::string& source) override;
  bool ShowPopupIfReady(const std::string& source) override;
  bool ShowRewardedVideoIfReady(const std::string& locationID) override;
  bool ShowBannerIfReady(BannerPosition position, BannerSize size) override;
  void HideBanner(BannerPosition position) override;
  void OnRewardedVideoWatchResult(const std::optional<std::string>& uniqueVideoID, bool completed) override;
  std::vector<AAdverts*> GetAdverts() const override;
  using AAdsManager::GetAdverts;

  bool IsBannerVisible() const { return _bannerVisible; }

 protected:
  void Start() override;

 private:
  // The component that serves the kind: the mock's when developing and it has one loaded, else
  // the system's own (which may be missing).
  IInterstitialAds* ChosenInterstitial() const;
  IRewardedVideoAds* ChosenRewardedVideo() const;

  bool _hasRemoveAds = false;
  bool _bannerVisible = false;
};

}  // namespace zindle
