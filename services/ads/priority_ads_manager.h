#pragma once
// The advert service over ordered groups of advert systems: for each request the first system
// (first priority, then the middle group from its kind's rotation start, then the back-fill) whose
// component of that kind has an advert loaded serves it. In developer mode a loaded mock system is
// preferred for interstitials and rewarded videos.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "services/ads/a_ads_manager.h"

namespace zindle {

class PriorityAdsManager : public AAdsManager {
 public:
  enum class AdType : int { Interstitial = 0, RewardedVideo = 1, Popup = 2 };

  std::vector<engine::Ref<AAdverts>> FirstPriority;
  std::vector<engine::Ref<AAdverts>> MiddleRoundRobin;
  std::vector<engine::Ref<AAdverts>> BackFill;
  // Used only in developer mode.
  engine::Ref<AAdverts> MockAdverts;
  bool MuteOnInterstitial = true;

  // ---- IAds / AAdsManager ----
  bool IsInterstitialReady() const override;
  bool IsRewardedVideoReady() const override;
  bool IsPopupReady() const override;
  // Not offered by this manager: throws std::logic_error.
  bool IsBannerReady() const override;
  bool HasRemoveAds() const override { return _hasRemoveAds; }
  void SetHasRemoveAds(bool value) override { _hasRemoveAds = value; }
  bool ShowInterstitialIfReady(const std::string& source) override;
  bool ShowPopupIfReady(const std::string& source) override;
  bool ShowRewardedVideoIfReady(const std::string& locationID) override;
  bool ShowBannerIfReady(BannerPosition position, BannerSize size) override;
  void HideBanner(BannerPosition position) override;
  void OnRewardedVideoWatchResult(const std::optional<std::string>& uniqueVideoID, bool completed) override;
  void OnInterstitialClosed() override;
  std::vector<AAdverts*> GetAdverts() const override;
  using AAdsManager::GetAdverts;

  // Whether the last banner show succeeded and no hide followed.
  bool IsBannerVisible() const { return _bannerVisible; }

  // Hooks around full-screen adverts; the game leaves its sound alone.
  virtual void MuteSoundsAndMusic() {}
  virtual void UnmuteSoundsAndMusic() {}

 protected:
  void Start() override;

 private:
  IInterstitialAds* PickInterstitial() const;
  IRewardedVideoAds* PickRewardedVideo() const;
  IPopupAds* PickPopup() const;
  IBannerAds* PickBanner(BannerPosition position) const;
  // Tells the components of that kind that listen for shown adverts.
  void NotifyShown(AdType type);

  bool _hasRemoveAds = false;
  // Where each kind starts its search of the middle group.
  std::size_t _videoStartIndex = 0;
  std::size_t _interstitialStartIndex = 0;
  std::size_t _bannerStartIndex = 0;
  std::size_t _popupStartIndex = 0;
  // The banner component picked by the first successful pick, kept for every later request.
  IBannerAds* _banner = nullptr;
  engine::Ref<engine::Component> _bannerComponent;
  bool _bannerVisible = false;
};

}  // namespace zindle
