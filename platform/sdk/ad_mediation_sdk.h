#pragma once
// What the game can ask of an advert mediation SDK, and what the SDK reports back: the units it
// serves, banner sizes and positions, errors, rewarded placements, and the events of each unit.
// AdMediation (ad_mediation.h) is the implementation the game runs on.

#include <string>
#include <vector>

#include "platform/signals/signal.h"

namespace engine {

enum class AdUnit { Banner, Interstitial, RewardedVideo };

// The SDK's own banner sizes and positions.
enum class SdkBannerSize { Standard, Large, Smart };
enum class SdkBannerPosition { Top, Bottom };

enum class AdErrorCode {
  NotInitialized,  // the unit was not initialised (or with an empty app key)
  NoFill,          // no network had an advert to give
  NetworkError,    // the request failed on the way
  NotReady,        // a show without a loaded advert
  AlreadyShowing,  // a full-screen advert is already on screen
  ScriptedFailure, // a show the test or tool asked to fail
};

const char* ToString(AdErrorCode code);
const char* ToString(AdUnit unit);

struct AdError {
  AdErrorCode code = AdErrorCode::NetworkError;
  std::string description;
};

// A rewarded placement: its name and the reward it carries.
struct AdPlacement {
  std::string name;
  std::string rewardName;
  int rewardAmount = 0;
};

struct BannerEvents {
  Signal<> Loaded;
  Signal<const AdError&> LoadFailed;
  Signal<> Clicked;
  Signal<> ScreenPresented;
  Signal<> ScreenDismissed;
  Signal<> LeftApplication;
};

struct InterstitialEvents {
  Signal<> Ready;
  Signal<const AdError&> LoadFailed;
  Signal<> ShowSucceeded;
  Signal<const AdError&> ShowFailed;
  Signal<> Clicked;
  Signal<> Opened;
  Signal<> Closed;
  // Interstitials served here carry no reward; the event exists for the networks that do.
  Signal<> Rewarded;
};

struct RewardedVideoEvents {
  Signal<> Opened;
  Signal<> Closed;
  Signal<bool> AvailabilityChanged;
  Signal<> Started;
  Signal<> Ended;
  Signal<const AdPlacement&> Rewarded;
  Signal<const AdError&> ShowFailed;
  Signal<const AdPlacement&> Clicked;
};

// What the game can ask of the SDK. The events are the SDK's own: subscribers disconnect
// themselves (by owner) before they go.
class IAdMediationSdk {
 public:
  virtual ~IAdMediationSdk() = default;

  // One call per unit is the usual use; a unit already initialised stays as it is.
  virtual void Init(const std::string& appKey, const std::vector<AdUnit>& units) = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  virtual void LoadBanner(SdkBannerSize size, SdkBannerPosition position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial() = 0;

  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void ShowRewardedVideo(const std::string& placementName) = 0;

  virtual BannerEvents& Banner() = 0;
  virtual InterstitialEvents& Interstitial() = 0;
  virtual RewardedVideoEvents& RewardedVideo() = 0;
};

}  // namespace engine
