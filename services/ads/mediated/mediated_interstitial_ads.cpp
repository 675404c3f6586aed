#include "services/ads/mediated/mediated_interstitial_ads.h"

#include <stdexcept>

#include "services/ads/mediated/mediation_sdk.h"

namespace zindle {

void MediatedInterstitialAds::Start() {
  engine::InterstitialEvents& e = MediationSdk().Interstitial();
  e.Ready.Connect(this, [this] { OnReady(); });
  e.LoadFailed.Connect(this, [this](const engine::AdError& error) { OnLoadFailed(error); });
  e.ShowFailed.Connect(this, [this](const engine::AdError& error) { OnShowFailed(error); });
  e.Closed.Connect(this, [this] { OnClosed(); });
  e.Opened.Connect(this, [this] { _onOpened.Emit(); });
  // Show succeeded, clicked and rewarded need nothing from the game.
  _subscribed = true;
  if (AutoPreload) StartCoroutine(Preload());
}

void MediatedInterstitialAds::OnDestroy() {
  _onLoadedChange.Clear();
  _onClosed.Clear();
  _onOpened.Clear();
  if (!_subscribed) return;
  // The SDK outlives this component; it must not call into it once it is gone.
  engine::InterstitialEvents& e = MediationSdk().Interstitial();
  e.Ready.DisconnectAll(this);
  e.LoadFailed.DisconnectAll(this);
  e.ShowFailed.DisconnectAll(this);
  e.Closed.DisconnectAll(this);
  e.Opened.DisconnectAll(this);
  _subscribed = false;
}

engine::Routine MediatedInterstitialAds::Preload() {
  co_await engine::WaitForSeconds{static_cast<double>(AutoPreloadDelay)};
  Load();
}

void MediatedInterstitialAds::Load(const std::optional<std::string>& adTag) {
  if (_isLoading || IsLoaded(adTag)) return;
  _isLoading = true;
  MediationSdk().LoadInterstitial();
}

bool MediatedInterstitialAds::IsLoaded(const std::optional<std::string>& adTag) const {
  (void)adTag;
  return MediationSdk().IsInterstitialReady();
}

bool MediatedInterstitialAds::ShowIfReady(const std::optional<std::string>& adTag) {
  if (IsLoaded(adTag)) {
    _isShowing = true;
    MediationSdk().ShowInterstitial();
    return true;
  }
  if (TryLoadOnFailedShowRequest) Load(adTag);
  return false;
}

bool MediatedInterstitialAds::LoadAndShow(const std::optional<std::string>& adTag) {
  (void)adTag;
  throw std::logic_error("[MediatedInterstitialAds] LoadAndShow() - not implemented");
}

void MediatedInterstitialAds::OnReady() {
  _isLoading = false;
  // The SDK's own answer, not the event, says whether one is held.
  _onLoadedChange.Emit(IsLoaded(std::nullopt));
}

void MediatedInterstitialAds::OnLoadFailed(const engine::AdError& error) {
  (void)error;
  _isLoading = false;
}

void MediatedInterstitialAds::OnShowFailed(const engine::AdError& error) {
  (void)error;
  if (!_isShowing) return;
  // A show that never appears never closes either; whoever waits for the close (the game holds
  // its time still around an interstitial) is told now. The failed show spent the advert.
  OnClosed();
}

void MediatedInterstitialAds::OnClosed() {
  _isShowing = false;
  _onClosed.Emit();
  if (ReloadAfterShown) Load();
}

}  // namespace zindle
