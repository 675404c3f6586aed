#pragma once
// The interstitial of the mediation SDK. The SDK holds the loaded advert; this component asks for
// loads (after a delay at start, after every show, and when a show finds nothing loaded) and
// passes the SDK's ready and closed reports on.

#include <optional>
#include <string>

#include "gameplay/ads/i_ads.h"
#include "platform/engine/component.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "platform/signals/signal.h"

namespace zindle {

class MediatedInterstitialAds : public engine::Behaviour, public IInterstitialAds {
 public:
  bool AutoPreload = true;
  // Seconds of scaled game time.
  int AutoPreloadDelay = 5;
  bool TryLoadOnFailedShowRequest = true;
  bool ReloadAfterShown = true;

  // ---- IInterstitialAds ----
  // The tag is not used: the SDK serves one interstitial.
  bool ShowIfReady(const std::optional<std::string>& adTag) override;
  bool IsLoaded(const std::optional<std::string>& adTag) const override;
  engine::Signal<bool>& OnInterstitialLoadedChangeSignal() override { return _onLoadedChange; }
  engine::Signal<>& OnInterstitialClosedSignal() override { return _onClosed; }
  engine::Signal<>* OnInterstitialOpenedSignal() override { return &_onOpened; }

  // Nothing while a load runs or an advert is loaded.
  void Load(const std::optional<std::string>& adTag = std::nullopt);
  // Not offered: throws std::logic_error.
  bool LoadAndShow(const std::optional<std::string>& adTag);

  // State, for tools and tests.
  bool IsLoading() const { return _isLoading; }
  // A show was asked of the SDK and neither its close nor its failure has come.
  bool IsShowing() const { return _isShowing; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Preload();
  void OnReady();
  void OnLoadFailed(const engine::AdError& error);
  void OnShowFailed(const engine::AdError& error);
  void OnClosed();

  bool _isLoading = false;
  bool _isShowing = false;
  bool _subscribed = false;
  engine::Signal<bool> _onLoadedChange;
  engine::Signal<> _onClosed;
  engine::Signal<> _onOpened;
};

}  // namespace zindle
