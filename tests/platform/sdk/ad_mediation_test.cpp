/*
 * Drives the shared ad mediation object with a player that is stepped by hand, and checks which
 * events arrive, in which frame and in which order. Subscribe turns events into texts such as
 * "5:rewarded.opened" and collects them in heard; Take hands them over and empties the list, so an
 * assertion sees only what came since the last Take. Most paths are the same: initialise a unit,
 * let it load, show it, step on. A frame lasts 0.25 s, so a delay in seconds times four, added to
 * the frame of the call, gives the expected stamp. The object outlives a test, hence the resets.
 */
#include "platform/sdk/ad_mediation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/player.h"

namespace {

using engine::AdError;
using engine::AdErrorCode;
using engine::AdMediation;
using engine::AdPlacement;
using engine::AdUnit;
using Strings = std::vector<std::string>;
using Outcome = AdMediation::ShowOutcome;

// Frames of a quarter second, so that the default one-second load answers in the fourth frame.
class AdMediationTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The shared object keeps its state between tests, so it is cleared first. The sdk reference
    // was bound when the fixture was constructed, before this call, so it relies on the reset
    // clearing that object in place.
    AdMediation::ResetShared();
    player = std::make_unique<engine::Player>();
    player->SetManualDelta(0.25f);
    Subscribe();
  }
  // Ending the player also clears the subscribers of the shared object. The handlers hold a
  // pointer to this fixture, so they have to be gone before it is destroyed.
  void TearDown() override { player.reset(); }

  // Every event, stamped with the frame it arrived in.
  void Subscribe() {
    // Handlers run after Subscribe has returned, so they take note by value; a reference would
    // point to a dead local. Frame() is read when the event arrives, which is what makes the stamp
    // the frame of delivery.
    auto note = [this](const std::string& what) { heard.push_back(std::to_string(Frame()) + ":" + what); };
    auto& b = sdk.Banner();
    b.Loaded.Connect(this, [note] { note("banner.loaded"); });
    b.LoadFailed.Connect(this, [note](const AdError& e) { note(std::string("banner.load_failed ") + ToString(e.code)); });
    b.Clicked.Connect(this, [note] { note("banner.clicked"); });
    auto& i = sdk.Interstitial();
    i.Ready.Connect(this, [note] { note("interstitial.ready"); });
    i.LoadFailed.Connect(this, [note](const AdError& e) { note(std::string("interstitial.load_failed ") + ToString(e.code)); });
    i.Opened.Connect(this, [note] { note("interstitial.opened"); });
    i.ShowSucceeded.Connect(this, [note] { note("interstitial.show_succeeded"); });
    i.ShowFailed.Connect(this, [note](const AdError& e) { note(std::string("interstitial.show_failed ") + ToString(e.code)); });
    i.Clicked.Connect(this, [note] { note("interstitial.clicked"); });
    i.Closed.Connect(this, [note] { note("interstitial.closed"); });
    auto& r = sdk.RewardedVideo();
    // The flag becomes part of the text, so gaining a video and losing one can be told apart in
    // the expected lists.
    r.AvailabilityChanged.Connect(this, [note](bool a) { note(std::string("rewarded.available ") + (a ? "true" : "false")); });
    r.Opened.Connect(this, [note] { note("rewarded.opened"); });
    r.Started.Connect(this, [note] { note("rewarded.started"); });
    r.Ended.Connect(this, [note] { note("rewarded.ended"); });
    r.Rewarded.Connect(this, [note](const AdPlacement& p) { note("rewarded.rewarded " + p.name); });
    r.ShowFailed.Connect(this, [note](const AdError& e) { note(std::string("rewarded.show_failed ") + ToString(e.code)); });
    r.Clicked.Connect(this, [note](const AdPlacement& p) { note("rewarded.clicked " + p.name); });
    r.Closed.Connect(this, [note] { note("rewarded.closed"); });
  }

  // Counts from the creation of the player. Resetting sdk inside a test does not set it back, so
  // tests that loop over cases strip the stamp or compare with a frame noted beforehand.
  std::uint64_t Frame() const { return player->FrameCount(); }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) player->Step();
  }
  Strings Take() {
    Strings out = std::move(heard);
    // A moved-from vector is valid but its contents are unspecified; clearing it guarantees that
    // the next events start a new list.
    heard.clear();
    return out;
  }
  // Rewarded videos initialised and the first one fetched.
  void RewardedReady() {
    // No load call is needed here: rewarded videos start to fetch once the unit is initialised.
    sdk.Init("app", {AdUnit::RewardedVideo});
    Frames(4);
    ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
    // Drops the "available true" event. On a new player this leaves frame 4 as the current one, so
    // a show asked for right after it is first reported in frame 5.
    Take();
  }
  // Unlike a rewarded video, an interstitial has to be asked for with a load call. On a new player
  // this too ends in frame 4 with nothing left in heard.
  void InterstitialReady() {
    sdk.Init("app", {AdUnit::Interstitial});
    sdk.LoadInterstitial();
    Frames(4);
    ASSERT_TRUE(sdk.IsInterstitialReady());
    Take();
  }

  AdMediation& sdk = AdMediation::Shared();
  std::unique_ptr<engine::Player> player;
  Strings heard;
};

TEST_F(AdMediationTest, ALoadAnswersOnceItsDelayHasPassed) {
  sdk.Init("app", {AdUnit::Interstitial, AdUnit::Banner});
  sdk.LoadInterstitial();
  // Each unit has its own delay: the banner answers after 0.5 s, in frame 2, while the
  // interstitial keeps the default and answers in frame 4, although it was asked for first.
  sdk.SetLoadDelay(AdUnit::Banner, 0.5);
  sdk.LoadBanner(engine::SdkBannerSize::Smart, engine::SdkBannerPosition::Bottom);
  EXPECT_FALSE(sdk.IsInterstitialReady());
  Frames(3);
  EXPECT_EQ(Take(), (Strings{"2:banner.loaded"}));
  EXPECT_FALSE(sdk.IsInterstitialReady());
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"4:interstitial.ready"}));
  EXPECT_TRUE(sdk.IsInterstitialReady());
}

// With both durations at zero an answer could come at once, yet each call must return before its
// events go out. The load asked for in frame 0 answers in frame 1. The show called from that
// callback waits for frame 2, where opening and closing arrive together because the advert lasts
// no time.
TEST_F(AdMediationTest, NothingIsDeliveredInsideTheCallThatAskedEvenWithoutADelay) {
  sdk.SetLoadDelay(AdUnit::Interstitial, 0.0);
  sdk.SetAdDuration(0.0);
  sdk.Init("app", {AdUnit::Interstitial});
  // Each answer asks for the next step from inside the callback.
  sdk.Interstitial().Ready.Connect(this, 1, [this] {
    EXPECT_TRUE(sdk.IsInterstitialReady());
    sdk.ShowInterstitial();
  });
  sdk.LoadInterstitial();
  EXPECT_TRUE(heard.empty());
  Frames(4);
  EXPECT_EQ(Take(), (Strings{"1:interstitial.ready", "2:interstitial.opened", "2:interstitial.show_succeeded",
                             "2:interstitial.closed"}));
}

// Each case makes two loads in a row, which separates a failure that is used up from one that
// stays. FailNextLoad with its default count fails the first load and lets the second succeed;
// with 2 both fail, and the always-fail and no-fill settings fail both as well.
TEST_F(AdMediationTest, ScriptedLoadFailures) {
  struct Case {
    const char* name;
    AdUnit unit;
    std::function<void(AdMediation&)> script;
    bool init;
    Strings expected;  // the answers to two loads
  };
  const Case cases[] = {
      {"fail once", AdUnit::Interstitial, [](AdMediation& s) { s.FailNextLoad(AdUnit::Interstitial); }, true,
       {"interstitial.load_failed NetworkError", "interstitial.ready"}},
      {"always fail", AdUnit::Interstitial, [](AdMediation& s) { s.SetAlwaysFail(AdUnit::Interstitial, true); }, true,
       {"interstitial.load_failed NetworkError", "interstitial.load_failed NetworkError"}},
      {"no fill", AdUnit::Banner, [](AdMediation& s) { s.SetNoFill(AdUnit::Banner, true); }, true,
       {"banner.load_failed NoFill", "banner.load_failed NoFill"}},
      {"fail twice", AdUnit::Banner, [](AdMediation& s) { s.FailNextLoad(AdUnit::Banner, 2); }, true,
       {"banner.load_failed NetworkError", "banner.load_failed NetworkError"}},
      {"not initialised", AdUnit::Interstitial, [](AdMediation&) {}, false,
       {"interstitial.load_failed NotInitialized", "interstitial.load_failed NotInitialized"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the scripted failures and the initialised units of the previous case; the last case
    // needs an uninitialised interstitial. Subscribers go too, so Subscribe must follow, or
    // nothing would be heard.
    sdk.Reset();
    Subscribe();
    if (c.init) sdk.Init("app", {c.unit});
    c.script(sdk);
    Strings got;
    for (int load = 0; load < 2; ++load) {
      if (c.unit == AdUnit::Banner) {
        sdk.LoadBanner(engine::SdkBannerSize::Smart, engine::SdkBannerPosition::Bottom);
      } else {
        sdk.LoadInterstitial();
      }
      Frames(4);
      // Cuts off the frame stamp, which keeps growing from case to case: "12:banner.loaded"
      // becomes "banner.loaded".
      for (const std::string& h : Take()) got.push_back(h.substr(h.find(':') + 1));
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(AdMediationTest, AnEmptyAppKeyInitialisesNothing) {
  engine::ScopedLogCapture log;
  sdk.Init("", {AdUnit::RewardedVideo});
  EXPECT_FALSE(sdk.IsInitialized(AdUnit::RewardedVideo));
  EXPECT_EQ(log.Count(engine::LogType::Error, "app key"), 1);
  // Eight frames are two seconds, twice the default load time, so a fetch that had started would
  // have finished by now.
  Frames(8);
  EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
}

// A failed fetch is not announced; it only delays the availability event. The checks in frames 15
// and 16 pin down the sum of first load, retry delay and second load.
TEST_F(AdMediationTest, RewardedVideosFetchThemselvesAndTryAgainAfterAFailure) {
  sdk.SetRewardedRetryDelay(2.0);
  sdk.FailNextLoad(AdUnit::RewardedVideo);
  sdk.Init("app", {AdUnit::RewardedVideo});
  // Failed at 1 s (no event), tried again at 3 s, available at 4 s.
  Frames(15);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"16:rewarded.available true"}));
  EXPECT_TRUE(sdk.IsRewardedVideoAvailable());
}

// The length of the video counts from the show call in frame 4, not from the opening in frame 5: 3
// s are 12 frames, so it ends in frame 16. The next fetch starts there and takes 4 frames more, to
// frame 20.
TEST_F(AdMediationTest, AWatchedRewardedVideoRewardsThenClosesAndTheNextOneLoads) {
  RewardedReady();
  // Registering the name matters: the reward reports "Continue" only because the placement is
  // known.
  sdk.AddPlacement({"Continue", "Coins", 50});
  sdk.ShowRewardedVideo("Continue");
  // Spent at once; the reports come later.
  EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
  EXPECT_EQ(sdk.ShowingAd(), AdUnit::RewardedVideo);
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"5:rewarded.opened", "5:rewarded.available false", "5:rewarded.started"}));
  Frames(11);  // three seconds of video
  EXPECT_EQ(Take(), (Strings{"16:rewarded.ended", "16:rewarded.rewarded Continue", "16:rewarded.closed"}));
  EXPECT_FALSE(sdk.ShowingAd().has_value());
  EXPECT_EQ(sdk.RewardCount(), 1);
  EXPECT_EQ(sdk.ShownCount(AdUnit::RewardedVideo), 1);
  Frames(4);
  EXPECT_EQ(Take(), (Strings{"20:rewarded.available true"}));
}

TEST_F(AdMediationTest, UnnamedAndUnknownPlacementsUseTheDefault) {
  RewardedReady();
  sdk.SetAdDuration(0.0);
  sdk.ShowRewardedVideo("nowhere");
  Frames(2);
  // Index 4 is the reward: opened, available false, started and ended come before it. With a
  // duration of zero they all arrive in frame 5. A shorter list makes at() throw, which fails the
  // test.
  EXPECT_EQ(Take().at(4), std::string("5:rewarded.rewarded ") + AdMediation::kDefaultPlacement);
}

// Both ways of closing early must leave out the ended and rewarded events, keep the reward count
// at zero and still fetch the next video.
TEST_F(AdMediationTest, AVideoClosedEarlyGivesNoReward) {
  struct Case {
    const char* name;
    bool viewerCloses;  // else the scripted outcome closes it half-way
    Strings expected;
  };
  const Case cases[] = {
      {"viewer closes", true, {"rewarded.closed"}},
      {"scripted", false, {"rewarded.closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sdk.Reset();
    Subscribe();
    RewardedReady();
    if (!c.viewerCloses) sdk.ScriptNextShow(AdUnit::RewardedVideo, Outcome::ClosedEarly);
    sdk.ShowRewardedVideo();
    Frames(2);
    Take();
    if (c.viewerCloses) {
      EXPECT_TRUE(sdk.CloseShowingAd());
      // The first call has already taken the advert off the screen, so a second one finds nothing
      // to close, even before another frame is stepped.
      EXPECT_FALSE(sdk.CloseShowingAd());
    }
    // Five seconds cover the half-way close, which is due 1.5 s after the show, and the one-second
    // fetch that follows it.
    Frames(20);
    Strings got;
    for (const std::string& h : Take()) {
      const std::string what = h.substr(h.find(':') + 1);
      // The prefix test leaves out availability changes, so that the list holds only what happened
      // to the video itself.
      if (what.rfind("rewarded.available", 0) != 0) got.push_back(what);
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(sdk.RewardCount(), 0);
    EXPECT_TRUE(sdk.IsRewardedVideoAvailable());
  }
}

TEST_F(AdMediationTest, TheNetworkMayReportTheRewardAfterTheClose) {
  RewardedReady();
  sdk.ScriptNextShow(AdUnit::RewardedVideo, Outcome::RewardAfterClose);
  sdk.ShowRewardedVideo();
  // One frame more than the twelve the video needs, taking the count from 4 to 17. All three final
  // events are still stamped 16; only the order of close and reward differs from a normal show.
  Frames(13);
  const Strings got = Take();
  // The iterator end() - 3 below is valid only with three or more entries, so a shorter list has
  // to stop the test here.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(Strings(got.end() - 3, got.end()),
            (Strings{"16:rewarded.ended", "16:rewarded.closed", "16:rewarded.rewarded DefaultRewardedVideo"}));
}

TEST_F(AdMediationTest, ShowsThatCannotStartFailOnALaterFrame) {
  struct Case {
    const char* name;
    // Gets the fixture through a base reference, which the lambdas can use because its members are
    // public; protected ones could not be reached that way from the derived test class.
    std::function<void(AdMediationTest&)> arrange;
    AdUnit unit;
    const char* expected;
  };
  const Case cases[] = {
      {"interstitial not loaded", [](AdMediationTest& t) { t.sdk.Init("app", {AdUnit::Interstitial}); },
       AdUnit::Interstitial, "interstitial.show_failed NotReady"},
      {"interstitial not initialised", [](AdMediationTest&) {}, AdUnit::Interstitial,
       "interstitial.show_failed NotInitialized"},
      {"rewarded not available",
       [](AdMediationTest& t) {
         t.sdk.SetNoFill(AdUnit::RewardedVideo, true);
         t.sdk.Init("app", {AdUnit::RewardedVideo});
       },
       AdUnit::RewardedVideo, "rewarded.show_failed NotReady"},
      {"rewarded scripted failure",
       [](AdMediationTest& t) {
         t.RewardedReady();
         t.sdk.ScriptNextShow(AdUnit::RewardedVideo, Outcome::FailToShow);
       },
       AdUnit::RewardedVideo, "rewarded.show_failed ScriptedFailure"},
      {"interstitial over a rewarded video",
       [](AdMediationTest& t) {
         t.RewardedReady();
         // A second Init adds a unit to those already running. The four frames further down let
         // the interstitial finish loading while the video, 12 frames long, still plays, so the
         // refusal is about the occupied screen and not about a missing advert.
         t.sdk.Init("app", {AdUnit::Interstitial});
         t.sdk.LoadInterstitial();
         t.sdk.ShowRewardedVideo();
         t.Frames(4);
         t.Take();
       },
       AdUnit::Interstitial, "interstitial.show_failed AlreadyShowing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sdk.Reset();
    Subscribe();
    c.arrange(*this);
    // Arranging a case may step frames, so the expected stamp is relative: asked in frame 8, the
    // failure must come in frame 9.
    const std::uint64_t asked = Frame();
    if (c.unit == AdUnit::Interstitial) {
      sdk.ShowInterstitial();
    } else {
      sdk.ShowRewardedVideo();
    }
    EXPECT_TRUE(heard.empty());
    Frames(1);
    const Strings got = Take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), std::to_string(asked + 1) + ":" + c.expected);
  }
}

// With a time scale of zero the scaled time does not advance, yet the advert closes 12 frames
// after the call in frame 4. Afterwards it is not ready again, since an interstitial does not
// fetch its own successor.
TEST_F(AdMediationTest, AnInterstitialPlaysOnUnscaledTimeAndIsSpent) {
  InterstitialReady();
  player->SetTimeScale(0.0f);  // the game stands still behind the advert
  sdk.ShowInterstitial();
  EXPECT_FALSE(sdk.IsInterstitialReady());
  Frames(13);
  EXPECT_EQ(Take(), (Strings{"5:interstitial.opened", "5:interstitial.show_succeeded", "16:interstitial.closed"}));
  EXPECT_EQ(sdk.ShownCount(AdUnit::Interstitial), 1);
  EXPECT_FALSE(sdk.IsInterstitialReady());
}

TEST_F(AdMediationTest, ClicksAreReportedForWhatIsOnScreen) {
  RewardedReady();
  // A video that is loaded but not shown cannot be clicked, and neither can a banner that was
  // never loaded.
  EXPECT_FALSE(sdk.ClickShowingAd());
  EXPECT_FALSE(sdk.ClickBanner());
  sdk.ShowRewardedVideo();
  Frames(1);
  Take();
  // The return value says at once that the click was accepted; the event itself waits for the next
  // frame.
  EXPECT_TRUE(sdk.ClickShowingAd());
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"6:rewarded.clicked DefaultRewardedVideo"}));
}

// Frames 5 to 24 run during the pause. That is 5 s, longer than the 3 s advert, so its close is
// overdue as well and all three events arrive together in frame 25.
TEST_F(AdMediationTest, WhileThePlayIsPausedCallbacksWaitAndArriveInOrderAfterTheResume) {
  InterstitialReady();
  sdk.ShowInterstitial();
  sdk.OnApplicationPause(true);
  Frames(20);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(sdk.IsPaused());
  sdk.OnApplicationPause(false);
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"25:interstitial.opened", "25:interstitial.show_succeeded", "25:interstitial.closed"}));
}

TEST_F(AdMediationTest, BannerVisibility) {
  sdk.Init("app", {AdUnit::Banner});
  sdk.LoadBanner(engine::SdkBannerSize::Standard, engine::SdkBannerPosition::Top);
  Frames(4);
  EXPECT_TRUE(sdk.IsBannerLoaded());
  EXPECT_TRUE(sdk.IsBannerVisible());
  sdk.HideBanner();
  EXPECT_FALSE(sdk.IsBannerVisible());
  sdk.DisplayBanner();
  EXPECT_TRUE(sdk.IsBannerVisible());

  // Hidden while its load runs: it stays hidden when the load ends.
  sdk.LoadBanner(engine::SdkBannerSize::Smart, engine::SdkBannerPosition::Bottom);
  // Starting a new load gives up the loaded banner at once, not when the answer comes.
  EXPECT_FALSE(sdk.IsBannerLoaded());
  sdk.HideBanner();
  Frames(4);
  EXPECT_TRUE(sdk.IsBannerLoaded());
  EXPECT_FALSE(sdk.IsBannerVisible());
  Take();

  // A newer load supersedes one under way: one answer, for the newer banner.
  sdk.LoadBanner(engine::SdkBannerSize::Standard, engine::SdkBannerPosition::Bottom);
  // The first load, asked for in frame 8, would have answered in frame 12. The second one, from
  // frame 10, replaces it and answers in frame 14.
  Frames(2);
  sdk.LoadBanner(engine::SdkBannerSize::Large, engine::SdkBannerPosition::Top);
  Frames(2);
  EXPECT_TRUE(heard.empty());
  Frames(2);
  EXPECT_EQ(Take(), (Strings{"14:banner.loaded"}));
  EXPECT_EQ(sdk.BannerSize(), engine::SdkBannerSize::Large);
  EXPECT_EQ(sdk.BannerPosition(), engine::SdkBannerPosition::Top);
  EXPECT_TRUE(sdk.ClickBanner());
}

// The log keeps what the caller asked for: "Gift" stands there although no such placement was
// added. The fetch that the rewarded unit starts by itself is not listed. Frame 4 at 0.25 s each
// gives the time 1.0.
TEST_F(AdMediationTest, EveryCallIsRecorded) {
  using Call = AdMediation::Request::Call;
  sdk.Init("key-1", {AdUnit::RewardedVideo});
  Frames(4);
  sdk.ShowRewardedVideo("Gift");
  sdk.OnApplicationPause(true);
  const auto& r = sdk.Requests();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].call, Call::Init);
  EXPECT_EQ(r[0].appKey, "key-1");
  EXPECT_EQ(r[0].units, std::vector<AdUnit>{AdUnit::RewardedVideo});
  EXPECT_EQ(r[1].call, Call::ShowRewardedVideo);
  EXPECT_EQ(r[1].placement, std::optional<std::string>("Gift"));
  EXPECT_EQ(r[1].frame, 4u);
  EXPECT_DOUBLE_EQ(r[1].time, 1.0);
  EXPECT_EQ(r[2].call, Call::Pause);
  EXPECT_TRUE(r[2].paused);
  EXPECT_EQ(sdk.RequestCount(Call::ShowRewardedVideo), 1);
}

// The exception is caught and logged as an error, and the close that follows the reward in the
// same frame is still delivered.
TEST_F(AdMediationTest, ASubscriberThatThrowsDoesNotStopTheOthers) {
  engine::ScopedLogCapture log;
  RewardedReady();
  sdk.SetAdDuration(0.0);
  sdk.RewardedVideo().Rewarded.Connect(this, 9, [](const AdPlacement&) { throw std::runtime_error("boom"); });
  sdk.ShowRewardedVideo();
  Frames(2);
  const Strings got = Take();
  EXPECT_EQ(got.back(), "5:rewarded.closed");
  EXPECT_EQ(log.Count(engine::LogType::Error, "boom"), 1);
}

// Tearing down the player while a show is pending clears the shared object completely: queued
// callbacks, subscribers, initialised units and the request log.
TEST_F(AdMediationTest, ATornDownPlayerTakesSubscribersAndPendingCallbacksWithIt) {
  InterstitialReady();
  sdk.ShowInterstitial();
  EXPECT_GT(sdk.PendingCount(), 0u);
  player.reset();
  EXPECT_EQ(sdk.PendingCount(), 0u);
  EXPECT_EQ(sdk.Interstitial().Closed.Count(), 0);
  EXPECT_FALSE(sdk.IsInitialized(AdUnit::Interstitial));
  EXPECT_TRUE(sdk.Requests().empty());
}

// Uses an object of its own with no player alive. Update takes the place of a frame, and even with
// a zero delay the answer waits for it.
TEST_F(AdMediationTest, AnAgentCanBeDrivenWithoutTheFrameLoop) {
  player.reset();
  AdMediation own;
  int ready = 0;
  own.Interstitial().Ready.Connect(this, [&ready] { ++ready; });
  own.SetLoadDelay(AdUnit::Interstitial, 0.0);
  own.Init("app", {AdUnit::Interstitial});
  own.LoadInterstitial();
  EXPECT_EQ(ready, 0);
  own.Update(0.1);
  EXPECT_EQ(ready, 1);
}

TEST_F(AdMediationTest, DurationsMustBeFiniteAndNotNegative) {
  EXPECT_THROW(sdk.SetLoadDelay(AdUnit::Banner, -1.0), std::invalid_argument);
  EXPECT_THROW(sdk.SetAdDuration(std::nan("")), std::invalid_argument);
  EXPECT_THROW(sdk.SetRewardedRetryDelay(-0.5), std::invalid_argument);
  // Only units with a show call can have an outcome scripted, so a banner is refused with the same
  // exception type as a bad duration.
  EXPECT_THROW(sdk.ScriptNextShow(AdUnit::Banner, Outcome::Complete), std::invalid_argument);
}

}  // namespace
