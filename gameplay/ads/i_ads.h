#pragma once
// The advert service as the game sees it, and the advert-kind interfaces the advert systems'
// components implement underneath it.
//
// Ids and tags that may be missing are optional strings: a rewarded result the network reports
// after the video was closed no longer knows which request it belonged to and carries no id, and
// the managers pass no advert tag.

#include <optional>
#include <string>

#include "platform/signals/signal.h"

namespace zindle {

enum class BannerPosition : int {
  None = 0,
  All = 1,
  Top = 2,
  Bottom = 3,
  TopLeft = 4,
  TopRight = 5,
  BottomLeft = 6,
  BottomRight = 7,
  Center = 8,
};

enum class BannerSize : int {
  Undefined = 0,
  Small = 1,
  Normal = 2,
  Large = 3,
  Smart = 4,
};

// (uniqueVideoID, completed).
using RewardedVideoResultSignal = engine::Signal<const std::optional<std::string>&, bool>;

class IBannerAds {
 public:
  virtual ~IBannerAds() = default;
  virtual bool ShowIfReady(BannerPosition position, BannerSize size) = 0;
  virtual void Hide(BannerPosition position) = 0;
  virtual bool IsLoaded(BannerPosition position, BannerSize size) const = 0;
};

class IInterstitialAds {
 public:
  virtual ~IInterstitialAds() = default;
  virtual bool ShowIfReady(const std::optional<std::string>& adTag) = 0;
  virtual bool IsLoaded(const std::optional<std::string>& adTag) const = 0;
  virtual engine::Signal<bool>& OnInterstitialLoadedChangeSignal() = 0;
  virtual engine::Signal<>& OnInterstitialClosedSignal() = 0;
  // Raised when a shown interstitial is on screen; null from a component that cannot tell.
  virtual engine::Signal<>* OnInterstitialOpenedSignal() { return nullptr; }
};

class IPopupAds {
 public:
  virtual ~IPopupAds() = default;
  virtual bool ShowIfReady(const std::optional<std::string>& source, const std::optional<std::string>& adTag) = 0;
  virtual bool IsLoaded(const std::optional<std::string>& adTag) const = 0;
  virtual engine::Signal<bool>& OnPopupLoadedChangeSignal() = 0;
  virtual engine::Signal<>& OnPopupClosedSignal() = 0;
};

class IRewardedVideoAds {
 public:
  virtual ~IRewardedVideoAds() = default;
  virtual bool ShowIfReady(const std::string& uniqueVideoID, const std::optional<std::string>& adTag) = 0;
  virtual bool IsLoaded(const std::optional<std::string>& adTag) const = 0;
  virtual engine::Signal<bool>& OnVideoLoadedChangeSignal() = 0;
  virtual RewardedVideoResultSignal& OnVideoWatchResultSignal() = 0;
};

// Optional on an advert-kind component: told after an advert of its kind was shown.
class IOnAdShownListener {
 public:
  virtual ~IOnAdShownListener() = default;
  virtual void OnAdShown() = 0;
};

// The service. Its signals are raised on the main thread, from the service's per-frame step.
class IAds {
 public:
  virtual ~IAds() = default;
  virtual bool IsInterstitialReady() const = 0;
  virtual bool IsRewardedVideoReady() const = 0;
  virtual bool HasRemoveAds() const = 0;
  virtual engine::Signal<bool>& OnRewardedVideoAvailabilityChangeSignal() = 0;
  virtual RewardedVideoResultSignal& OnRewardedVideoResultSignal() = 0;
  virtual engine::Signal<>& OnInterstitialClosedSignal() = 0;
  // Raised (from the service's step) when a shown interstitial is on screen; null from a service
  // that cannot tell.
  virtual engine::Signal<>* OnInterstitialOpenedSignal() { return nullptr; }
  virtual bool ShowInterstitialIfReady(const std::string& source) = 0;
  virtual bool ShowRewardedVideoIfReady(const std::string& locationID) = 0;
  virtual bool ShowBannerIfReady(BannerPosition position, BannerSize size) = 0;
  virtual void HideBanner(BannerPosition position) = 0;
  virtual bool IsRewardedVideoTurnedOff() const = 0;
};

}  // namespace zindle
