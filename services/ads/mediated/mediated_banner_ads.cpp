#include "services/ads/mediated/mediated_banner_ads.h"

#include <stdexcept>
#include <string>

#include "services/ads/mediated/mediation_sdk.h"

namespace zindle {

engine::SdkBannerSize MediatedBannerAds::ToSdkSize(BannerSize bannerSize) {
  switch (bannerSize) {
    case BannerSize::Undefined:
    case BannerSize::Small:
      return engine::SdkBannerSize::Standard;
    case BannerSize::Normal:
    case BannerSize::Smart:
      return engine::SdkBannerSize::Smart;
    case BannerSize::Large:
      return engine::SdkBannerSize::Large;
  }
  throw std::out_of_range("[MediatedBannerAds] ToSdkSize() - bannerSize is out of range: " +
                          std::to_string(static_cast<int>(bannerSize)));
}

engine::SdkBannerPosition MediatedBannerAds::ToSdkPosition(BannerPosition bannerPosition) {
  switch (bannerPosition) {
    case BannerPosition::Top:
      return engine::SdkBannerPosition::Top;
    case BannerPosition::None:
    case BannerPosition::All:
    case BannerPosition::Bottom:
    case BannerPosition::TopLeft:
    case BannerPosition::TopRight:
    case BannerPosition::BottomLeft:
    case BannerPosition::BottomRight:
    case BannerPosition::Center:
      return engine::SdkBannerPosition::Bottom;
  }
  throw std::out_of_range("[MediatedBannerAds] ToSdkPosition() - bannerPosition is out of range: " +
                          std::to_string(static_cast<int>(bannerPosition)));
}

void MediatedBannerAds::Start() {
  engine::BannerEvents& e = MediationSdk().Banner();
  e.Loaded.Connect(this, [this] { OnBannerLoaded(); });
  e.LoadFailed.Connect(this, [this](const engine::AdError& error) { OnBannerLoadFailed(error); });
  // Clicks, the page a click opens and leaving the app need nothing from the game.
  _subscribed = true;
  if (AutoPreload) StartCoroutine(Preload());
}

void MediatedBannerAds::OnDestroy() {
  if (!_subscribed) return;
  // The SDK outlives this component; it must not call into it once it is gone.
  engine::BannerEvents& e = MediationSdk().Banner();
  e.Loaded.DisconnectAll(this);
  e.LoadFailed.DisconnectAll(this);
  _subscribed = false;
}

engine::Routine MediatedBannerAds::Preload() {
  co_await engine::WaitForSeconds{static_cast<double>(AutoPreloadDelay)};
  // Loaded ahead of the first request, and kept off screen until then.
  Load(PreloadPosition, PreloadSize);
  Hide(PreloadPosition);
}

bool MediatedBannerAds::Load(BannerPosition position, BannerSize size) {
  if (_isLoading || IsLoaded(position, size)) return false;
  // Mapped first, so a value out of range leaves the state as it was.
  const engine::SdkBannerSize sdkSize = ToSdkSize(size);
  const engine::SdkBannerPosition sdkPosition = ToSdkPosition(position);
  _bannerPosition = position;
  _bannerSize = size;
  _sdkPosition = sdkPosition;
  _sdkSize = sdkSize;
  _isLoaded = false;
  _isLoading = true;
  MediationSdk().LoadBanner(_sdkSize, _sdkPosition);
  return true;
}

bool MediatedBannerAds::IsLoaded(BannerPosition position, BannerSize size) const {
  return _isLoaded && position == _bannerPosition && size == _bannerSize;
}

bool MediatedBannerAds::ShowIfReady(BannerPosition position, BannerSize size) {
  if (IsLoaded(position, size)) {
    MediationSdk().DisplayBanner();
  } else {
    Load(position, size);
  }
  // Shown either way: a banner still loading appears when its load completes.
  _isShown = true;
  return true;
}

void MediatedBannerAds::Hide(BannerPosition position) {
  (void)position;
  if (_isLoaded) MediationSdk().HideBanner();
  _isShown = false;
}

void MediatedBannerAds::OnBannerLoaded() {
  _isLoaded = true;
  _isLoading = false;
  // The SDK shows a banner as soon as it has loaded.
  if (!_isShown) MediationSdk().HideBanner();
}

void MediatedBannerAds::OnBannerLoadFailed(const engine::AdError& error) {
  (void)error;
  _isLoaded = false;
  _isLoading = false;
}

}  // namespace zindle
