/*
 * Answers readiness questions and show requests by passing them to the components of one advert
 * system, checking each component for null first. Interstitials and rewarded videos go through a
 * chooser that may pick the mock's component, while popups and banners come from Adverts alone.
 * Once ads are removed, interstitials, popups and banners are refused but rewarded videos still
 * play. Rewarded playback is reported as started by a successful show and as ended by the watch
 * result.
 */
#include "services/ads/single_ads_manager.h"

namespace zindle {

namespace {
const std::optional<std::string> kSingleNoTag;
}  // namespace

IInterstitialAds* SingleAdsManager::ChosenInterstitial() const {
  if (IsDeveloper() && MockAdverts) {
    IInterstitialAds* mock = MockAdverts->Interstitial();
    // A mock that is not loaded is passed over, and the component returned instead may not be
    // loaded either, so callers still have to ask.
    if (mock != nullptr && mock->IsLoaded(kSingleNoTag)) return mock;
  }
  return Adverts ? Adverts->Interstitial() : nullptr;
}

IRewardedVideoAds* SingleAdsManager::ChosenRewardedVideo() const {
  if (IsDeveloper() && MockAdverts) {
    IRewardedVideoAds* mock = MockAdverts->RewardedVideo();
    if (mock != nullptr && mock->IsLoaded(kSingleNoTag)) return mock;
  }
  return Adverts ? Adverts->RewardedVideo() : nullptr;
}

// Does not look at HasRemoveAds, so this can be true while ShowInterstitialIfReady still refuses.
bool SingleAdsManager::IsInterstitialReady() const {
  IInterstitialAds* c = ChosenInterstitial();
  return c != nullptr && c->IsLoaded(kSingleNoTag);
}

bool SingleAdsManager::IsRewardedVideoReady() const {
  IRewardedVideoAds* c = ChosenRewardedVideo();
  return c != nullptr && c->IsLoaded(kSingleNoTag);
}

bool SingleAdsManager::IsPopupReady() const {
  IPopupAds* c = Adverts ? Adverts->Popup() : nullptr;
  return c != nullptr && c->IsLoaded(kSingleNoTag);
}

bool SingleAdsManager::IsBannerReady() const {
  IBannerAds* c = Adverts ? Adverts->Banner() : nullptr;
  return c != nullptr && c->IsLoaded(BannerPosition::Top, BannerSize::Normal);
}

std::vector<AAdverts*> SingleAdsManager::GetAdverts() const {
  if (!Adverts) return {};
  return {Adverts.Get()};
}

void SingleAdsManager::Start() { LinkAdverts(Adverts.Get()); }

bool SingleAdsManager::ShowInterstitialIfReady(const std::string& source) {
  (void)source;
  if (HasRemoveAds()) return false;
  IInterstitialAds* c = ChosenInterstitial();
  return c != nullptr && c->ShowIfReady(kSingleNoTag);
}

bool SingleAdsManager::ShowPopupIfReady(const std::string& source) {
  (void)source;
  if (HasRemoveAds()) return false;
  IPopupAds* c = Adverts ? Adverts->Popup() : nullptr;
  return c != nullptr && c->ShowIfReady(std::nullopt, kSingleNoTag);
}

bool SingleAdsManager::ShowRewardedVideoIfReady(const std::string& locationID) {
  IRewardedVideoAds* c = ChosenRewardedVideo();
  if (c == nullptr || !c->ShowIfReady(locationID, kSingleNoTag)) return false;
  // Reported only after the show succeeded, so a refused show leaves no playback waiting for a
  // watch result to end it.
  OnRewardedVideoPlayingChange(true);
  return true;
}

void SingleAdsManager::OnRewardedVideoWatchResult(const std::optional<std::string>& uniqueVideoID, bool completed) {
  AAdsManager::OnRewardedVideoWatchResult(uniqueVideoID, completed);
  OnRewardedVideoPlayingChange(false);
}

bool SingleAdsManager::ShowBannerIfReady(BannerPosition position, BannerSize size) {
  IBannerAds* banner = Adverts ? Adverts->Banner() : nullptr;
  if (HasRemoveAds() || banner == nullptr) return false;
  _bannerVisible = banner->ShowIfReady(position, size);
  if (_bannerVisible) OnBannerVisibilityChange(true);
  return _bannerVisible;
}

void SingleAdsManager::HideBanner(BannerPosition position) {
  IBannerAds* banner = Adverts ? Adverts->Banner() : nullptr;
  // With no banner showing, nothing is hidden and no change is reported, so a second call in a row
  // does nothing.
  if (banner == nullptr || !_bannerVisible) return;
  banner->Hide(position);
  _bannerVisible = false;
  OnBannerVisibilityChange(false);
}

}  // namespace zindle
