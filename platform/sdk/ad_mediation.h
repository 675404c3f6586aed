#pragma once
// The ad-mediation SDK: one agent that serves banner, interstitial and rewarded-video adverts from
// the networks behind it. This is the in-process implementation the game runs on. It behaves as
// the device's SDK does where the game can tell:
//   - everything it reports arrives through its events on a later frame than the call that caused
//     it, on the main thread, from the engine's frame loop (never inside the call);
//   - loads take time (seconds of unscaled time, so an advert still loads and closes while the
//     game's time scale is 0) and can fail: once, always, or for want of fill;
//   - rewarded videos load by themselves once their unit is initialised, and again after each
//     show or failed load;
//   - a shown advert plays for a while and then closes; the viewer may close it early, click it,
//     or the network may report the reward only after the close;
//   - while the application is paused nothing is delivered; what fell due meanwhile arrives, in
//     order, once it resumes.
// Every call is recorded so that tests and the program can read back what the game asked for.
//
// Class-level state: the shared agent. ResetShared() returns it to a fresh SDK (no units, no
// subscriptions, no scripts, no records); a torn-down engine player does the same.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ad_mediation_sdk.h"

namespace engine {

class AdMediation final : public IAdMediationSdk {
 public:
  // How the viewer (or the network) ends a shown full-screen advert.
  enum class ShowOutcome {
    Complete,         // watched to the end, then closed; a rewarded video reports its reward first
    ClosedEarly,      // closed half-way: no reward
    RewardAfterClose, // watched to the end; the network reports the reward after the close
    FailToShow,       // the show fails; the advert is spent
  };

  // Every call the game made, in order.
  struct Request {
    enum class Call {
      Init,
      Pause,
      LoadBanner,
      DisplayBanner,
      HideBanner,
      LoadInterstitial,
      ShowInterstitial,
      ShowRewardedVideo,
    };
    Call call = Call::Init;
    double time = 0.0;             // the SDK's clock when asked
    std::uint64_t frame = 0;       // the frame it was asked in
    std::string appKey;            // Init
    std::vector<AdUnit> units;     // Init
    bool paused = false;           // Pause
    SdkBannerSize size = SdkBannerSize::Standard;          // LoadBanner
    SdkBannerPosition position = SdkBannerPosition::Bottom;  // LoadBanner
    std::optional<std::string> placement;                  // ShowRewardedVideo
  };

  static constexpr double kDefaultLoadDelay = 1.0;
  static constexpr double kDefaultAdDuration = 3.0;
  static constexpr double kDefaultRewardedRetryDelay = 5.0;
  static constexpr const char* kDefaultPlacement = "DefaultRewardedVideo";

  // The process-wide agent the game talks to.
  static AdMediation& Shared();
  static void ResetShared();

  AdMediation();
  AdMediation(const AdMediation&) = delete;
  AdMediation& operator=(const AdMediation&) = delete;

  // Back to a fresh SDK: no units, nothing pending, default scripts, no records, no subscribers.
  void Reset();

  // Advances the SDK's clock and delivers what has fallen due. The frame loop calls this for the
  // shared agent after the behaviours' Update; a test may drive its own agent with it.
  void Update(double unscaledDelta);
  double Now() const { return now_; }

  // ---- IAdMediationSdk ----
  void Init(const std::string& appKey, const std::vector<AdUnit>& units) override;
  void OnApplicationPause(bool paused) override;
  void LoadBanner(SdkBannerSize size, SdkBannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return interstitial_.ready; }
  void ShowInterstitial() override;
  bool IsRewardedVideoAvailable() const override { return rewarded_.available; }
  void ShowRewardedVideo() override;
  void ShowRewardedVideo(const std::string& placementName) override;
  BannerEvents& Banner() override { return bannerEvents_; }
  InterstitialEvents& Interstitial() override { return interstitialEvents_; }
  RewardedVideoEvents& RewardedVideo() override { return rewardedEvents_; }

  // ---- scripting ----
  // Seconds from a load request to its answer (0 answers on the next frame). Negative or not a
  // number throws std::invalid_argument, as do the other durations below.
  void SetLoadDelay(AdUnit unit, double seconds);
  // The next `times` loads of the unit fail with a network error.
  void FailNextLoad(AdUnit unit, int times = 1);
  // Every load of the unit fails with a network error while set.
  void SetAlwaysFail(AdUnit unit, bool fail);
  // Every load of the unit finds no fill while set.
  void SetNoFill(AdUnit unit, bool noFill);
  // How long a shown full-screen advert plays before it ends.
  void SetAdDuration(double seconds);
  // How long the SDK waits before it tries again to load a rewarded video after a failure.
  void SetRewardedRetryDelay(double seconds);
  // The outcome of every show that has no scripted outcome of its own (Complete at first).
  void SetDefaultShowOutcome(ShowOutcome outcome);
  // The outcome of the next show of that kind of advert (interstitial or rewarded video).
  void ScriptNextShow(AdUnit unit, ShowOutcome outcome);
  // A rewarded placement the game may name; unnamed shows and unknown names use the default one.
  void AddPlacement(AdPlacement placement);

  // ---- the viewer ----
  // Closes the full-screen advert on screen now (reported on the next frame); a rewarded video
  // closed before its end gives no reward. False when none is on screen.
  bool CloseShowingAd();
  // Clicks the full-screen advert on screen; false when none is.
  bool ClickShowingAd();
  // Clicks the banner; false when none is visible.
  bool ClickBanner();

  // ---- read back ----
  const std::vector<Request>& Requests() const { return requests_; }
  int RequestCount(Request::Call call) const;
  bool IsInitialized(AdUnit unit) const;
  bool IsPaused() const { return paused_; }
  // Full-screen adverts that opened, by unit.
  int ShownCount(AdUnit unit) const;
  // Rewards reported.
  int RewardCount() const { return rewardCount_; }
  // Whether a full-screen advert is on screen, and which.
  std::optional<AdUnit> ShowingAd() const;
  bool IsBannerLoaded() const { return banner_.loaded; }
  bool IsBannerVisible() const { return banner_.loaded && !banner_.hidden; }
  bool IsBannerLoading() const { return banner_.loading; }
  SdkBannerSize BannerSize() const { return banner_.size; }
  SdkBannerPosition BannerPosition() const { return banner_.position; }
  // Every event delivered, oldest first, as "unit.event" (for instance "rewarded.closed").
  const std::vector<std::string>& Delivered() const { return delivered_; }
  // Callbacks waiting for their time (or for the application to resume).
  std::size_t PendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    double due;
    std::uint64_t afterFrame;  // delivered only in a later frame than this
    std::uint64_t serial;
    bool bannerLoad;           // the answer to a banner load, dropped when a newer load supersedes it
    std::function<void()> deliver;
  };
  struct LoadScript {
    double delay = kDefaultLoadDelay;
    int failNext = 0;
    bool alwaysFail = false;
    bool noFill = false;
  };
  struct BannerState {
    bool loaded = false;
    bool loading = false;
    // A loaded banner shows unless it was hidden after its load was asked for.
    bool hidden = false;
    SdkBannerSize size = SdkBannerSize::Standard;
    SdkBannerPosition position = SdkBannerPosition::Bottom;
  };
  struct InterstitialState {
    bool loading = false;
    bool ready = false;
  };
  struct RewardedState {
    bool loading = false;
    bool available = false;
  };
  // The full-screen advert on screen, shared with the callbacks it has scheduled.
  struct Showing {
    AdUnit unit = AdUnit::Interstitial;
    AdPlacement placement;
    ShowOutcome outcome = ShowOutcome::Complete;
    bool closedEarly = false;
  };

  std::uint64_t CurrentFrame() const;
  void Record(Request request);
  void Schedule(double delay, std::function<void()> deliver, bool bannerLoad = false);
  // Notes the event in the delivered list; each delivery calls it just before it emits.
  void Note(const char* name) { delivered_.emplace_back(name); }
  LoadScript& ScriptOf(AdUnit unit);
  // Decides a load's answer when it is asked for, so scripts apply in request order; none means
  // it fills.
  std::optional<AdError> DecideLoad(AdUnit unit);
  ShowOutcome TakeOutcome(AdUnit unit);
  AdPlacement PlacementFor(const std::optional<std::string>& name) const;
  void StartRewardedLoad();
  void ShowFullScreen(AdUnit unit, const std::optional<std::string>& placement);
  void FailShow(AdUnit unit, AdErrorCode code, const char* description);
  void DeliverClose(const std::shared_ptr<Showing>& show);
  static void CheckDuration(double seconds, const char* what);

  double now_ = 0.0;
  std::uint64_t ticks_ = 0;
  std::uint64_t serial_ = 0;
  bool paused_ = false;
  std::vector<AdUnit> initialized_;
  LoadScript bannerScript_, interstitialScript_, rewardedScript_;
  double adDuration_ = kDefaultAdDuration;
  double rewardedRetryDelay_ = kDefaultRewardedRetryDelay;
  ShowOutcome defaultOutcome_ = ShowOutcome::Complete;
  std::optional<ShowOutcome> nextInterstitialOutcome_, nextRewardedOutcome_;
  std::vector<AdPlacement> placements_;
  BannerState banner_;
  InterstitialState interstitial_;
  RewardedState rewarded_;
  std::shared_ptr<Showing> showing_;
  std::deque<Pending> pending_;
  std::vector<Request> requests_;
  std::vector<std::string> delivered_;
  int shownInterstitials_ = 0;
  int shownRewarded_ = 0;
  int rewardCount_ = 0;
  BannerEvents bannerEvents_;
  InterstitialEvents interstitialEvents_;
  RewardedVideoEvents rewardedEvents_;
};

}  // namespace engine
