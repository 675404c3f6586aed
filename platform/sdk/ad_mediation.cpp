/*
 * Simulates an advert SDK in process: load and show calls change state at once, while their
 * results reach subscribers later through queued callbacks. Such a call records a Request, checks
 * the unit's state and hands Schedule a closure; Update moves the clock on and runs the closures
 * that have fallen due. Interstitials and rewarded videos share ShowFullScreen, FailShow and
 * DeliverClose, and showing_ keeps them to one on screen at a time. Scripts set beforehand decide
 * how a load or show turns out. A unit has to go through Init before its loads and shows can
 * succeed.
 */
#include "platform/sdk/ad_mediation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/engine/frame_drivers.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"

namespace engine {

namespace {
// Two callbacks that fall due within this of each other count as due together.
constexpr double kTimeEpsilon = 1e-9;

AdMediation::Request Ask(AdMediation::Request::Call call) {
  AdMediation::Request r;
  r.call = call;
  return r;
}

}  // namespace

const char* ToString(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::NotInitialized: return "NotInitialized";
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::NetworkError: return "NetworkError";
    case AdErrorCode::NotReady: return "NotReady";
    case AdErrorCode::AlreadyShowing: return "AlreadyShowing";
    case AdErrorCode::ScriptedFailure: return "ScriptedFailure";
  }
  return "Unknown";
}

const char* ToString(AdUnit unit) {
  switch (unit) {
    case AdUnit::Banner: return "banner";
    case AdUnit::Interstitial: return "interstitial";
    case AdUnit::RewardedVideo: return "rewarded";
  }
  return "unknown";
}

AdMediation& AdMediation::Shared() {
  // Built on first use and then kept for the whole process; ResetShared empties this object rather
  // than replacing it, so references to it and to its events stay valid.
  static AdMediation shared;
  return shared;
}

void AdMediation::ResetShared() { Shared().Reset(); }

namespace {
// The frame loop drives the shared agent on unscaled time; a torn-down player takes everything it
// had pending (and every subscriber) with it.
const bool kDriven = FrameDrivers::Add(FrameDriver{
    nullptr,
    [](float, float unscaled) { AdMediation::Shared().Update(unscaled); },
    [] { AdMediation::ResetShared(); },
});
}  // namespace

// The registration happens in the initialiser of kDriven; naming it here only makes the otherwise
// unread constant count as used.
AdMediation::AdMediation() { (void)kDriven; }

void AdMediation::Reset() {
  // Subscribers may be running right now (a reset from inside a callback); the events cope.
  for (Signal<>* s : {&bannerEvents_.Loaded, &bannerEvents_.Clicked, &bannerEvents_.ScreenPresented,
                      &bannerEvents_.ScreenDismissed, &bannerEvents_.LeftApplication, &interstitialEvents_.Ready,
                      &interstitialEvents_.ShowSucceeded, &interstitialEvents_.Clicked, &interstitialEvents_.Opened,
                      &interstitialEvents_.Closed, &interstitialEvents_.Rewarded, &rewardedEvents_.Opened,
                      &rewardedEvents_.Closed, &rewardedEvents_.Started, &rewardedEvents_.Ended}) {
    s->Clear();
  }
  bannerEvents_.LoadFailed.Clear();
  interstitialEvents_.LoadFailed.Clear();
  interstitialEvents_.ShowFailed.Clear();
  rewardedEvents_.AvailabilityChanged.Clear();
  rewardedEvents_.Rewarded.Clear();
  rewardedEvents_.ShowFailed.Clear();
  rewardedEvents_.Clicked.Clear();

  // Clock, counters and queue go back together: a callback left in pending_ would carry a due time
  // and frame from the old clock and act on state that has just been cleared.
  now_ = 0.0;
  ticks_ = 0;
  serial_ = 0;
  paused_ = false;
  initialized_.clear();
  bannerScript_ = LoadScript{};
  interstitialScript_ = LoadScript{};
  rewardedScript_ = LoadScript{};
  adDuration_ = kDefaultAdDuration;
  rewardedRetryDelay_ = kDefaultRewardedRetryDelay;
  defaultOutcome_ = ShowOutcome::Complete;
  nextInterstitialOutcome_.reset();
  nextRewardedOutcome_.reset();
  placements_.clear();
  banner_ = BannerState{};
  interstitial_ = InterstitialState{};
  rewarded_ = RewardedState{};
  showing_.reset();
  pending_.clear();
  requests_.clear();
  delivered_.clear();
  shownInterstitials_ = 0;
  shownRewarded_ = 0;
  rewardCount_ = 0;
}

// ---- the clock ----

std::uint64_t AdMediation::CurrentFrame() const {
  // Frames come from the running player when there is one. Without one, as when a test drives its
  // own agent, each Update counts as a frame.
  if (const Player* p = Player::Current()) return p->FrameCount();
  return ticks_;
}

void AdMediation::Update(double unscaledDelta) {
  // Counted before the pause check and whatever the delta is, so frames go on passing while paused
  // or when the delta is 0.
  ++ticks_;
  // A negative, NaN or infinite delta leaves the clock alone; one NaN added to now_ would make
  // every later due time meaningless. The clock also runs while paused: a load with a delay of 1.0
  // that sits through a 10 second pause is answered by the first Update after the resume.
  if (std::isfinite(unscaledDelta) && unscaledDelta > 0.0) now_ += unscaledDelta;
  // The device holds the SDK's main-thread callbacks while the game is in the background.
  if (paused_) return;
  const std::uint64_t frame = CurrentFrame();
  // The flag is read again after each delivery, so a subscriber that pauses the SDK holds back the
  // rest of the queue. The scan starts afresh each time because a callback may add, erase or clear
  // entries.
  while (!paused_) {
    // The earliest callback that is due and was asked for in an earlier frame; ties by the order
    // they were scheduled in. Callbacks scheduled meanwhile wait for a later frame.
    auto best = pending_.end();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      // Skips what was asked for in this very frame, even with a delay of 0, which is what keeps
      // results out of the call that caused them. The tolerance absorbs rounding: ten steps of 0.1
      // add up to slightly less than 1.0, yet a callback due at 1.0 still runs on the tenth.
      if (it->afterFrame >= frame || it->due > now_ + kTimeEpsilon) continue;
      // An entry wins if it is due clearly earlier, or due together with the best so far and
      // scheduled before it. ShowFullScreen relies on this tie rule for the order of the events it
      // queues for the same moment.
      if (best == pending_.end() || it->due < best->due - kTimeEpsilon ||
          (std::abs(it->due - best->due) <= kTimeEpsilon && it->serial < best->serial)) {
        best = it;
      }
    }
    if (best == pending_.end()) break;
    // Moved out and erased before it runs: the callback may change pending_ itself, through
    // Schedule, LoadBanner or Reset, and that would invalidate the iterator.
    std::function<void()> deliver = std::move(best->deliver);
    pending_.erase(best);
    // As on the device: a subscriber that throws is logged, and the SDK goes on delivering.
    try {
      deliver();
    } catch (const std::exception& e) {
      Log::Error(std::string("[AdMediation] a subscriber failed: ") + e.what());
    }
  }
}

// Stamps the entry with the current frame and the next serial, the two values Update uses for "a
// later frame" and for ties. Callers pass 0 for "next frame"; the bannerLoad flag marks entries
// that a newer LoadBanner may drop.
void AdMediation::Schedule(double delay, std::function<void()> deliver, bool bannerLoad) {
  pending_.push_back(Pending{now_ + delay, CurrentFrame(), serial_++, bannerLoad, std::move(deliver)});
}

void AdMediation::Record(Request request) {
  request.time = now_;
  request.frame = CurrentFrame();
  requests_.push_back(std::move(request));
}

int AdMediation::RequestCount(Request::Call call) const {
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [call](const Request& r) { return r.call == call; }));
}

// ---- units ----

bool AdMediation::IsInitialized(AdUnit unit) const {
  return std::find(initialized_.begin(), initialized_.end(), unit) != initialized_.end();
}

// The call is recorded even when the key is empty and nothing gets initialised. A unit listed
// twice, or already initialised by an earlier call, is passed over, so it does not start a second
// rewarded load.
void AdMediation::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
  Request r = Ask(Request::Call::Init);
  r.appKey = appKey;
  r.units = units;
  Record(std::move(r));
  if (appKey.empty()) {
    Log::Error("[AdMediation] Init() - the app key is empty; the units stay uninitialised");
    return;
  }
  for (AdUnit unit : units) {
    if (IsInitialized(unit)) continue;
    // Has to come before StartRewardedLoad, which returns at once for a unit that is not in the
    // list.
    initialized_.push_back(unit);
    // Rewarded videos are the SDK's to fetch: the first one is asked for at once.
    if (unit == AdUnit::RewardedVideo) StartRewardedLoad();
  }
}

void AdMediation::OnApplicationPause(bool paused) {
  Request r = Ask(Request::Call::Pause);
  r.paused = paused;
  Record(std::move(r));
  // The flag holds back delivery only. Calls made while paused are still recorded, change state
  // and queue their callbacks.
  paused_ = paused;
}

AdMediation::LoadScript& AdMediation::ScriptOf(AdUnit unit) {
  switch (unit) {
    case AdUnit::Banner: return bannerScript_;
    case AdUnit::Interstitial: return interstitialScript_;
    case AdUnit::RewardedVideo: break;
  }
  return rewardedScript_;
}

// Picks the answer by precedence: counted failures first, then alwaysFail, then noFill. With
// failNext at 2 and noFill set, two loads report NetworkError and the third NoFill. It uses up a
// counted failure on each call, so it must run once per load.
std::optional<AdError> AdMediation::DecideLoad(AdUnit unit) {
  LoadScript& s = ScriptOf(unit);
  if (s.failNext > 0) {
    --s.failNext;
    return AdError{AdErrorCode::NetworkError, "the request failed"};
  }
  if (s.alwaysFail) return AdError{AdErrorCode::NetworkError, "the request failed"};
  if (s.noFill) return AdError{AdErrorCode::NoFill, "no fill"};
  return std::nullopt;
}

// ---- banner ----

void AdMediation::LoadBanner(SdkBannerSize size, SdkBannerPosition position) {
  Request r = Ask(Request::Call::LoadBanner);
  r.size = size;
  r.position = position;
  Record(std::move(r));
  if (!IsInitialized(AdUnit::Banner)) {
    Schedule(0.0, [this] {
      Note("banner.load_failed");
      bannerEvents_.LoadFailed.Emit(AdError{AdErrorCode::NotInitialized, "the banner unit is not initialised"});
    });
    return;
  }
  // A new banner replaces the one shown (or still loading).
  std::erase_if(pending_, [](const Pending& p) { return p.bannerLoad; });
  banner_.loaded = false;
  banner_.loading = true;
  // Asking for a load cancels an earlier hide. A HideBanner made while the load is running does
  // stick, because the answer leaves this flag alone.
  banner_.hidden = false;
  banner_.size = size;
  banner_.position = position;
  const std::optional<AdError> error = DecideLoad(AdUnit::Banner);
  Schedule(
      bannerScript_.delay,
      [this, error] {
        banner_.loading = false;
        if (error) {
          Note("banner.load_failed");
          bannerEvents_.LoadFailed.Emit(*error);
          return;
        }
        banner_.loaded = true;
        Note("banner.loaded");
        bannerEvents_.Loaded.Emit();
      },
      true);
}

void AdMediation::DisplayBanner() {
  Record(Ask(Request::Call::DisplayBanner));
  banner_.hidden = false;
}

void AdMediation::HideBanner() {
  Record(Ask(Request::Call::HideBanner));
  banner_.hidden = true;
}

bool AdMediation::ClickBanner() {
  // Visibility is judged at the moment of the click; hiding the banner before the next frame does
  // not withdraw the event.
  if (!IsBannerVisible()) return false;
  Schedule(0.0, [this] {
    Note("banner.clicked");
    bannerEvents_.Clicked.Emit();
  });
  return true;
}

// ---- interstitial ----

void AdMediation::LoadInterstitial() {
  Record(Ask(Request::Call::LoadInterstitial));
  if (!IsInitialized(AdUnit::Interstitial)) {
    Schedule(0.0, [this] {
      Note("interstitial.load_failed");
      interstitialEvents_.LoadFailed.Emit(AdError{AdErrorCode::NotInitialized, "the interstitial unit is not initialised"});
    });
    return;
  }
  // The repeat is recorded but queues nothing and uses no script; the answer already on its way
  // serves both requests.
  if (interstitial_.loading) return;
  if (interstitial_.ready) {
    // Already holding one: say so again rather than leave the caller waiting.
    Schedule(0.0, [this] {
      // Checked again at delivery, since a show between the request and this frame may have spent
      // the advert.
      if (!interstitial_.ready) return;
      Note("interstitial.ready");
      interstitialEvents_.Ready.Emit();
    });
    return;
  }
  interstitial_.loading = true;
  const std::optional<AdError> error = DecideLoad(AdUnit::Interstitial);
  Schedule(interstitialScript_.delay, [this, error] {
    interstitial_.loading = false;
    if (error) {
      Note("interstitial.load_failed");
      interstitialEvents_.LoadFailed.Emit(*error);
      return;
    }
    interstitial_.ready = true;
    Note("interstitial.ready");
    interstitialEvents_.Ready.Emit();
  });
}

void AdMediation::ShowInterstitial() {
  Record(Ask(Request::Call::ShowInterstitial));
  ShowFullScreen(AdUnit::Interstitial, std::nullopt);
}

// ---- rewarded video ----

void AdMediation::StartRewardedLoad() {
  if (!IsInitialized(AdUnit::RewardedVideo) || rewarded_.loading || rewarded_.available) return;
  rewarded_.loading = true;
  const std::optional<AdError> error = DecideLoad(AdUnit::RewardedVideo);
  Schedule(rewardedScript_.delay, [this, error] {
    rewarded_.loading = false;
    if (error) {
      // No event for a failed fetch: availability stays false and the SDK tries again later.
      Schedule(rewardedRetryDelay_, [this] { StartRewardedLoad(); });
      return;
    }
    rewarded_.available = true;
    Note("rewarded.availability_changed");
    rewardedEvents_.AvailabilityChanged.Emit(true);
  });
}

void AdMediation::ShowRewardedVideo() {
  Record(Ask(Request::Call::ShowRewardedVideo));
  ShowFullScreen(AdUnit::RewardedVideo, std::nullopt);
}

void AdMediation::ShowRewardedVideo(const std::string& placementName) {
  Request r = Ask(Request::Call::ShowRewardedVideo);
  r.placement = placementName;
  Record(std::move(r));
  ShowFullScreen(AdUnit::RewardedVideo, placementName);
}

// Looks for the given name, then for a registered placement under the default name, and last
// builds one that pays 1 "Reward". A placement added as kDefaultPlacement therefore replaces that
// built-in reward.
AdPlacement AdMediation::PlacementFor(const std::optional<std::string>& name) const {
  if (name) {
    for (const AdPlacement& p : placements_) {
      if (p.name == *name) return p;
    }
  }
  for (const AdPlacement& p : placements_) {
    if (p.name == kDefaultPlacement) return p;
  }
  return AdPlacement{kDefaultPlacement, "Reward", 1};
}

void AdMediation::AddPlacement(AdPlacement placement) {
  // Names stay unique: adding one again replaces the earlier entry instead of leaving a stale one
  // for PlacementFor to find first.
  std::erase_if(placements_, [&](const AdPlacement& p) { return p.name == placement.name; });
  placements_.push_back(std::move(placement));
}

// ---- full-screen shows ----

AdMediation::ShowOutcome AdMediation::TakeOutcome(AdUnit unit) {
  std::optional<ShowOutcome>& next = unit == AdUnit::Interstitial ? nextInterstitialOutcome_ : nextRewardedOutcome_;
  const ShowOutcome outcome = next.value_or(defaultOutcome_);
  next.reset();
  return outcome;
}

void AdMediation::FailShow(AdUnit unit, AdErrorCode code, const char* description) {
  AdError error{code, description};
  if (unit == AdUnit::Interstitial) {
    // The closure holds its own copy of the error, because the event goes out in a later frame
    // when the local one is gone.
    Schedule(0.0, [this, error] {
      Note("interstitial.show_failed");
      interstitialEvents_.ShowFailed.Emit(error);
    });
  } else {
    Schedule(0.0, [this, error] {
      Note("rewarded.show_failed");
      rewardedEvents_.ShowFailed.Emit(error);
    });
  }
}

// Runs in three stages: refusals that leave the loaded advert untouched, then spending it and
// taking the outcome, then queueing the whole course of the show up front. The order of the
// refusals sets the code reported when several apply: NotInitialized, then AlreadyShowing, then
// NotReady.
void AdMediation::ShowFullScreen(AdUnit unit, const std::optional<std::string>& placement) {
  const bool interstitial = unit == AdUnit::Interstitial;
  if (!IsInitialized(unit)) {
    FailShow(unit, AdErrorCode::NotInitialized, "the unit is not initialised");
    return;
  }
  if (showing_) {
    FailShow(unit, AdErrorCode::AlreadyShowing, "an advert is already on screen");
    return;
  }
  if (interstitial ? !interstitial_.ready : !rewarded_.available) {
    FailShow(unit, AdErrorCode::NotReady, "no advert is loaded");
    return;
  }
  // The loaded advert is spent by the show, whatever comes of it.
  if (interstitial) {
    interstitial_.ready = false;
  } else {
    rewarded_.available = false;
  }
  const ShowOutcome outcome = TakeOutcome(unit);
  // showing_ stays empty here, so no open or close follows. For a rewarded video the queue gives
  // show_failed, then availability false, and only then the next load, since no close will come to
  // start it.
  if (outcome == ShowOutcome::FailToShow) {
    FailShow(unit, AdErrorCode::ScriptedFailure, "the advert could not be shown");
    if (!interstitial) {
      Schedule(0.0, [this] {
        Note("rewarded.availability_changed");
        rewardedEvents_.AvailabilityChanged.Emit(false);
        StartRewardedLoad();
      });
    }
    return;
  }

  // Shared with the closures below, which need the placement and the closedEarly flag even after
  // showing_ has been cleared.
  auto show = std::make_shared<Showing>();
  show->unit = unit;
  show->placement = PlacementFor(placement);
  show->outcome = outcome;
  showing_ = show;

  if (interstitial) {
    Schedule(0.0, [this] {
      ++shownInterstitials_;
      Note("interstitial.opened");
      interstitialEvents_.Opened.Emit();
    });
    Schedule(0.0, [this] {
      Note("interstitial.show_succeeded");
      interstitialEvents_.ShowSucceeded.Emit();
    });
  } else {
    // Equal due times leave the order to the serials: opened, availability false, started. The
    // count goes up when the opening is delivered, not when the show is asked for.
    Schedule(0.0, [this] {
      ++shownRewarded_;
      Note("rewarded.opened");
      rewardedEvents_.Opened.Emit();
    });
    Schedule(0.0, [this] {
      Note("rewarded.availability_changed");
      rewardedEvents_.AvailabilityChanged.Emit(false);
    });
    Schedule(0.0, [this] {
      Note("rewarded.started");
      rewardedEvents_.Started.Emit();
    });
  }

  if (outcome == ShowOutcome::ClosedEarly) {
    // With the default duration of 3.0 the close falls 1.5 seconds after the show was asked for.
    // If CloseShowingAd came first, the flag is already set and this one does nothing, so the
    // close is reported once.
    Schedule(adDuration_ / 2.0, [this, show] {
      if (show->closedEarly) return;
      show->closedEarly = true;
      DeliverClose(show);
    });
    return;
  }

  // Played to the end: each report is its own callback, so a subscriber that throws cannot take
  // the later ones with it. One closed early by the viewer meanwhile reports none of them.
  if (!interstitial) {
    Schedule(adDuration_, [this, show] {
      if (show->closedEarly) return;
      Note("rewarded.ended");
      rewardedEvents_.Ended.Emit();
    });
  }
  // One closure for both outcomes; only its place in the queue differs. All entries at adDuration_
  // are due together, so Complete gives ended, rewarded, closed, and RewardAfterClose gives ended,
  // closed, rewarded.
  auto reward = [this, show] {
    if (show->closedEarly) return;
    ++rewardCount_;
    Note("rewarded.rewarded");
    rewardedEvents_.Rewarded.Emit(show->placement);
  };
  if (!interstitial && outcome == ShowOutcome::Complete) Schedule(adDuration_, reward);
  Schedule(adDuration_, [this, show] {
    if (show->closedEarly) return;
    DeliverClose(show);
  });
  if (!interstitial && outcome == ShowOutcome::RewardAfterClose) Schedule(adDuration_, reward);
}

void AdMediation::DeliverClose(const std::shared_ptr<Showing>& show) {
  // Cleared before Closed is emitted, so a subscriber can show another loaded advert from inside
  // that event without getting AlreadyShowing.
  if (showing_ == show) showing_.reset();
  if (show->unit == AdUnit::Interstitial) {
    Note("interstitial.closed");
    interstitialEvents_.Closed.Emit();
    return;
  }
  // The next video is fetched before the subscribers hear of the close, as the SDK does.
  StartRewardedLoad();
  Note("rewarded.closed");
  rewardedEvents_.Closed.Emit();
}

bool AdMediation::CloseShowingAd() {
  if (!showing_ || showing_->closedEarly) return false;
  std::shared_ptr<Showing> show = showing_;
  // Setting the flag now silences the closures ShowFullScreen queued for the end, reward included,
  // and makes a second close return false. showing_ stays set until the close is delivered, so a
  // new show before then is still refused.
  show->closedEarly = true;
  Schedule(0.0, [this, show] { DeliverClose(show); });
  return true;
}

bool AdMediation::ClickShowingAd() {
  if (!showing_ || showing_->closedEarly) return false;
  std::shared_ptr<Showing> show = showing_;
  if (show->unit == AdUnit::Interstitial) {
    Schedule(0.0, [this] {
      Note("interstitial.clicked");
      interstitialEvents_.Clicked.Emit();
    });
  } else {
    // Holding the show keeps its placement at hand if the advert closes before the click is
    // delivered.
    Schedule(0.0, [this, show] {
      Note("rewarded.clicked");
      rewardedEvents_.Clicked.Emit(show->placement);
    });
  }
  return true;
}

std::optional<AdUnit> AdMediation::ShowingAd() const {
  if (!showing_) return std::nullopt;
  return showing_->unit;
}

int AdMediation::ShownCount(AdUnit unit) const {
  switch (unit) {
    case AdUnit::Interstitial: return shownInterstitials_;
    case AdUnit::RewardedVideo: return shownRewarded_;
    case AdUnit::Banner: break;
  }
  return 0;
}

// ---- scripting ----

void AdMediation::CheckDuration(double seconds, const char* what) {
  // Callers check before they assign, so a rejected value leaves the old setting in place. Zero
  // passes, and a NaN would break the due-time comparisons in Update.
  if (!std::isfinite(seconds) || seconds < 0.0) {
    throw std::invalid_argument(std::string("[AdMediation] ") + what + " - the seconds must be a finite number of 0 or more");
  }
}

void AdMediation::SetLoadDelay(AdUnit unit, double seconds) {
  CheckDuration(seconds, "SetLoadDelay()");
  // Applies to loads asked for from now on; one already queued keeps its due time.
  ScriptOf(unit).delay = seconds;
}

// Sets the count rather than adding to it: 3 followed by 1 leaves one failure, and 0 or a negative
// number cancels what was left.
void AdMediation::FailNextLoad(AdUnit unit, int times) { ScriptOf(unit).failNext = std::max(0, times); }

void AdMediation::SetAlwaysFail(AdUnit unit, bool fail) { ScriptOf(unit).alwaysFail = fail; }

void AdMediation::SetNoFill(AdUnit unit, bool noFill) { ScriptOf(unit).noFill = noFill; }

void AdMediation::SetAdDuration(double seconds) {
  CheckDuration(seconds, "SetAdDuration()");
  // A show already on screen keeps the end it was given when it started.
  adDuration_ = seconds;
}

void AdMediation::SetRewardedRetryDelay(double seconds) {
  CheckDuration(seconds, "SetRewardedRetryDelay()");
  rewardedRetryDelay_ = seconds;
}

void AdMediation::SetDefaultShowOutcome(ShowOutcome outcome) { defaultOutcome_ = outcome; }

// Scripting the same unit again before its next show overwrites the earlier outcome; there is no
// queue of them.
void AdMediation::ScriptNextShow(AdUnit unit, ShowOutcome outcome) {
  if (unit == AdUnit::Banner) throw std::invalid_argument("[AdMediation] ScriptNextShow() - banners have no show outcome");
  (unit == AdUnit::Interstitial ? nextInterstitialOutcome_ : nextRewardedOutcome_) = outcome;
}

}  // namespace engine
