/*
 * Checks how the priority advert service links to its systems, picks one for each request, and
 * passes the components' reports on to its listeners. The systems are fakes driven by hand: a test
 * sets what is loaded or refused, emits a component's signal, and reads back what listeners heard
 * with Take and which adverts were started with TakeShows, both of which empty their record.
 * Component reports are held until the next step, so a test emits, calls Frame and then reads,
 * while muting and banner changes are visible at once. A manager needs one frame after it is made
 * before it is linked to its components.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "platform/engine/log.h"
#include "tests/services/ads/ads_test_support.h"

namespace ads_test {
namespace {

using zindle::AGame;
using zindle::IAds;

class PriorityTest : public AdsTest {
 public:
  // One system in first priority with every kind; started, so its components are linked.
  void SetUp() override {
    AdsTest::SetUp();
    a = MakeSystem("A");
    // The callback fills the groups before the manager's first frame, because only components
    // offered at its start are linked.
    m = MakeManager<CountingPriorityManager>([this](CountingPriorityManager& mm) { mm.FirstPriority = {a.adverts}; });
    Listen(m);
    Frame();
  }

  System a;
  CountingPriorityManager* m = nullptr;
};

// ---- registration ----

TEST_F(PriorityTest, RegistersUnderIAdsWhenItWakesAndUnregistersWhenDestroyed) {
  // Compared as the interface pointer, since that is the type the service is registered and looked
  // up under.
  EXPECT_EQ(AGame::Service<IAds>(), static_cast<IAds*>(m));
  // Moved under the root, so it survives scene loads with it.
  EXPECT_EQ(m->GetTransform()->parent(), AGame::Instance()->GetTransform());
  // Destroying is completed by the next frame, so the lookup is checked only after one has run.
  engine::Destroy(m->GetGameObject());
  Frame();
  EXPECT_EQ(AGame::Service<IAds>(), nullptr);
}

// ---- passing the components' callbacks on ----

TEST_F(PriorityTest, CallbacksReachListenersOnlyAtTheNextStepNeverInsideTheComponentsCall) {
  a.rewarded->loadedChange.Emit(true);
  a.rewarded->result.Emit(std::string("loc"), true);
  a.interstitial->closed.Emit();
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(m->HasPendingCallbacks());
  Frame();
  // The result brings "playing false" with it although no video was started here: a reported
  // result ends playing, whoever began it.
  EXPECT_EQ(Take(), (Strings{"availability true", "result loc true", "playing false", "interstitial closed"}));
  EXPECT_FALSE(m->HasPendingCallbacks());
  // A second step with no new report tells nothing, which shows that the first one emptied what
  // was pending.
  Frame();
  EXPECT_TRUE(heard.empty());
}

// Loaded flags are states, so only the latest value matters. With true and then false reported
// before one step, listeners hear a single false and the true is dropped. Watch results are
// treated differently and are all kept.
TEST_F(PriorityTest, StatesKeepOnlyTheLastReportBeforeTheStep) {
  struct Case {
    const char* name;
    std::function<void(bool)> report;
    const char* expected;
  };
  const Case cases[] = {
      {"rewarded availability", [this](bool v) { a.rewarded->loadedChange.Emit(v); }, "availability false"},
      {"popup loaded", [this](bool v) { a.popup->loadedChange.Emit(v); }, "popup loaded false"},
      {"interstitial loaded", [this](bool v) { a.interstitial->loadedChange.Emit(v); }, "interstitial loaded false"},
  };
  // The cases share one manager. Each ends with Take, so nothing heard in one case is left for the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.report(true);
    c.report(false);
    Frame();
    EXPECT_EQ(Take(), Strings{c.expected});
  }
  // Two closes of a kind before a step are told once.
  a.popup->closed.Emit();
  a.popup->closed.Emit();
  Frame();
  EXPECT_EQ(Take(), Strings{"popup closed"});
}

// The reports are emitted almost in reverse, so the expected order can come only from the manager:
// rewarded videos, then popups, then interstitials. Within a kind the loaded state comes before
// the close, and "playing false" follows the result.
TEST_F(PriorityTest, KindsArePassedOnInAFixedOrder) {
  a.interstitial->closed.Emit();
  a.interstitial->loadedChange.Emit(true);
  a.popup->closed.Emit();
  a.popup->loadedChange.Emit(true);
  a.rewarded->result.Emit(std::string("loc"), false);
  a.rewarded->loadedChange.Emit(false);
  Frame();
  EXPECT_EQ(Take(), (Strings{"availability false", "result loc false", "playing false", "popup loaded true",
                             "popup closed", "interstitial loaded true", "interstitial closed"}));
}

// Each result is an event that one client waits for: none may be dropped for a later one.
TEST_F(PriorityTest, EveryWatchResultReportedBeforeAStepReachesListenersInOrder) {
  a.rewarded->result.Emit(std::string("first"), true);
  a.rewarded->result.Emit(std::string("second"), false);
  Frame();
  // Two results give only one "playing false", told after the last of them, because playing is a
  // state and the results are events.
  EXPECT_EQ(Take(), (Strings{"result first true", "result second false", "playing false"}));
}

// If only the last result were kept, the one with the id "button" would be replaced by the one
// without an id, and the client waiting for "button" would wait forever.
TEST_F(PriorityTest, AClientWaitingForItsVideoHearsItEvenWhenTheRewardFollowsTheCloseInOneFrame) {
  a.rewarded->loaded = true;
  ASSERT_TRUE(m->ShowRewardedVideoIfReady("button"));
  std::optional<bool> outcome;
  m->OnRewardedVideoResultSignal().Connect(this, 7, [&](const std::optional<std::string>& id, bool done) {
    if (id == std::string("button")) {
      outcome = done;
      // The client disconnects from inside the signal's own delivery, so the signal has to cope
      // with losing a listener while it is calling them.
      m->OnRewardedVideoResultSignal().Disconnect(this, 7);
    }
  });
  // The network closed the video, then reported the reward without an id.
  a.rewarded->result.Emit(std::string("button"), false);
  a.rewarded->result.Emit(std::nullopt, true);
  Frame();
  ASSERT_TRUE(outcome.has_value());
  // The first result decides the outcome. The later reward carries no id, which does not compare
  // equal to "button", and the client has disconnected by then anyway.
  EXPECT_FALSE(*outcome);
  EXPECT_EQ(Take(), (Strings{"result button false", "result null true", "playing false"}));
}

// The listener emits a new result while the step is still delivering. It must be left for the next
// step, or a listener that answers each result with another could keep one step going without end.
TEST_F(PriorityTest, AReportMadeByAListenerWaitsForTheNextStep) {
  m->OnRewardedVideoResultSignal().Connect(this, 7, [this](const std::optional<std::string>& id, bool) {
    if (id == std::string("first")) a.rewarded->result.Emit(std::string("echo"), true);
  });
  a.rewarded->result.Emit(std::string("first"), true);
  Frame();
  EXPECT_EQ(Take(), (Strings{"result first true", "playing false"}));
  Frame();
  // The second step tells the echo alone: "playing false" was already told in the first and is not
  // repeated.
  EXPECT_EQ(Take(), Strings{"result echo true"});
}

// The recorder was connected in SetUp, ahead of the listener that throws, so it hears "one" before
// the exception. The exception is logged once, and the reports behind it must still arrive.
TEST_F(PriorityTest, AListenerThatThrowsLosesNoLaterReport) {
  engine::ScopedLogCapture log;
  bool thrown = false;
  m->OnRewardedVideoResultSignal().Connect(this, 7, [&thrown](const std::optional<std::string>&, bool) {
    if (!thrown) {
      thrown = true;
      throw std::runtime_error("listener failed");
    }
  });
  a.rewarded->result.Emit(std::string("one"), true);
  a.rewarded->result.Emit(std::string("two"), true);
  a.interstitial->closed.Emit();
  Frame();
  EXPECT_EQ(log.Count(engine::LogType::Error, "listener failed"), 1);
  // The record is read only after this second step, so the test accepts the remaining reports in
  // either step, as long as none is lost or told twice.
  Frame();
  EXPECT_EQ(Take(), (Strings{"result one true", "result two true", "playing false", "interstitial closed"}));
}

// No frame runs in this test: the call tells listeners directly. It tells them again when the
// value has not changed, and removed ads do not turn it to false.
TEST_F(PriorityTest, UpdateRewardedVideoAvailabilityTellsAtOnce) {
  a.rewarded->loaded = true;
  m->UpdateRewardedVideoAvailability();
  EXPECT_EQ(Take(), Strings{"availability true"});
  m->SetHasRemoveAds(true);
  m->UpdateRewardedVideoAvailability();
  EXPECT_EQ(Take(), Strings{"availability true"});
}

// ---- linking ----

TEST_F(AdsTest, OnlyComponentsOfferedAtTheStartAreLinkedAndEachOnlyOnce) {
  System off = MakeSystem("off");
  off.rewarded->SetEnabled(false);
  System twice = MakeSystem("twice");
  auto* m = MakeManager<zindle::PriorityAdsManager>([&](zindle::PriorityAdsManager& mm) {
    // The null entry must be skipped, and the second system sits in three places at once, so
    // linking has to recognise components it has already connected.
    mm.FirstPriority = {nullptr, off.adverts, twice.adverts};
    mm.BackFill = {twice.adverts};
    mm.MockAdverts = twice.adverts;
  });
  Listen(m);
  Frame();
  // Switching the component on after the start is too late. It was off when the manager linked, so
  // its result goes nowhere.
  off.rewarded->SetEnabled(true);
  off.rewarded->result.Emit(std::string("off"), true);
  twice.rewarded->result.Emit(std::string("twice"), true);
  Frame();
  EXPECT_EQ(Take(), (Strings{"result twice true", "playing false"}));
  // Counts the connections to the signal. A second one would deliver each result twice.
  EXPECT_EQ(twice.rewarded->result.Count(), 1);
}

TEST_F(AdsTest, ComponentsThatOutliveTheManagerNoLongerReachIt) {
  System a = MakeSystem("A");
  auto* m = MakeManager<zindle::PriorityAdsManager>([&](zindle::PriorityAdsManager& mm) { mm.FirstPriority = {a.adverts}; });
  Frame();
  // Makes sure the link existed first. Otherwise the zero counts below would also hold for a
  // manager that had never connected.
  ASSERT_EQ(a.rewarded->result.Count(), 1);
  engine::Destroy(m->GetGameObject());
  Frame();
  EXPECT_EQ(a.rewarded->result.Count(), 0);
  EXPECT_EQ(a.rewarded->loadedChange.Count(), 0);
  EXPECT_EQ(a.interstitial->closed.Count(), 0);
  EXPECT_EQ(a.popup->loadedChange.Count(), 0);
  // Reported after the manager went: nothing to call, nothing to crash.
  a.rewarded->result.Emit(std::string("late"), true);
  a.interstitial->closed.Emit();
  Frame();
}

// ---- the priority pick ----

struct PickCase {
  // Also becomes the test's name once its other characters are turned into underscores, so two
  // cases must not differ only in punctuation.
  const char* name;
  bool developer;
  std::vector<std::string> loaded;   // systems with an advert of the kind loaded
  std::vector<std::string> disabled; // systems whose component of the kind is switched off
  const char* expected;              // the system that serves interstitials and rewarded videos
  const char* expectedPopup;         // popups never use the mock; null when the same
};

class PickTest : public AdsTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, TheFirstLoadedComponentInPriorityOrderServes) {
  const PickCase& c = GetParam();
  std::vector<System> all;
  // The order matters: the set-up below refers to the systems by index, from 0 for the mock to 5
  // for the back-fill.
  for (const char* n : {"mock", "F1", "F2", "M1", "M2", "B1"}) all.push_back(MakeSystem(n));
  auto* m = MakeManager<CountingPriorityManager>([&](CountingPriorityManager& mm) {
    mm.MockAdverts = all[0].adverts;
    // The null entries here and in the middle group check that an unset slot is passed over and
    // does not end the search.
    mm.FirstPriority = {nullptr, all[1].adverts, all[2].adverts};
    mm.MiddleRoundRobin = {all[3].adverts, nullptr, all[4].adverts};
    mm.BackFill = {all[5].adverts};
    mm.SetIsDeveloper(c.developer);
  });
  // Every component is still on during this frame, so all are linked. The ones switched off below
  // test the check made at the time of the request, not the linking.
  Frame();
  auto listed = [](const std::vector<std::string>& names, const std::string& n) {
    return std::find(names.begin(), names.end(), n) != names.end();
  };
  for (System& s : all) {
    const std::string n = s.adverts->Name();
    s.interstitial->loaded = s.rewarded->loaded = s.popup->loaded = listed(c.loaded, n);
    const bool on = !listed(c.disabled, n);
    s.interstitial->SetEnabled(on);
    s.rewarded->SetEnabled(on);
    s.popup->SetEnabled(on);
  }
  // A null name means that no system should serve, so each readiness query and each show must
  // answer false.
  const std::string want = c.expected != nullptr ? c.expected : "";
  // Popups fall back to the common expectation unless the case names their own system. With the
  // mock and F1 loaded in developer mode, interstitials and videos come from the mock but the
  // popup from F1.
  const std::string wantPopup = c.expectedPopup != nullptr ? c.expectedPopup : want;
  EXPECT_EQ(m->IsInterstitialReady(), !want.empty());
  EXPECT_EQ(m->IsRewardedVideoReady(), !want.empty());
  EXPECT_EQ(m->IsPopupReady(), !wantPopup.empty());

  // The shows follow each other without a frame between them, and the expected list below is built
  // in the same order as these calls.
  EXPECT_EQ(m->ShowInterstitialIfReady("CompletedLevel"), !want.empty());
  EXPECT_EQ(m->ShowRewardedVideoIfReady("loc"), !want.empty());
  EXPECT_EQ(m->ShowPopupIfReady("menu"), !wantPopup.empty());
  Strings expected;
  if (!want.empty()) {
    expected.push_back(want + ".interstitial tag=none");
    expected.push_back(want + ".rewarded id=loc tag=none");
  }
  if (!wantPopup.empty()) expected.push_back(wantPopup + ".popup source=menu tag=none");
  EXPECT_EQ(TakeShows(), expected);
}

// Each case builds its systems and manager anew, so no pick depends on an earlier case. With M1
// and M2 both loaded, all three kinds are served by M1, the first of the middle group.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickTest,
    ::testing::Values(PickCase{"nothing loaded", false, {}, {}, nullptr, nullptr},
                      PickCase{"back-fill last", false, {"B1"}, {}, "B1", nullptr},
                      PickCase{"first priority wins", false, {"F2", "M1", "B1"}, {}, "F2", nullptr},
                      PickCase{"first priority in order", false, {"F1", "F2"}, {}, "F1", nullptr},
                      PickCase{"middle before back-fill", false, {"M2", "B1"}, {}, "M2", nullptr},
                      PickCase{"middle from its start", false, {"M1", "M2"}, {}, "M1", nullptr},
                      PickCase{"switched off is skipped", false, {"F1", "F2"}, {"F1"}, "F2", nullptr},
                      PickCase{"developer prefers the mock", true, {"mock", "F1"}, {}, "mock", "F1"},
                      PickCase{"the mock only when developing", false, {"mock", "F1"}, {}, "F1", nullptr},
                      PickCase{"an empty mock falls through", true, {"F2"}, {}, "F2", nullptr},
                      PickCase{"the mock is no back-fill", false, {"mock"}, {}, nullptr, nullptr},
                      PickCase{"a switched-off mock falls through", true, {"mock", "M1"}, {"mock"}, "M1", nullptr}),
    [](const ::testing::TestParamInfo<PickCase>& info) {
      // Spaces and hyphens are not allowed in a parameterised test's name, so "back-fill last"
      // becomes "back_fill_last".
      std::string n = info.param.name;
      for (char& ch : n) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

// ---- showing ----

TEST_F(PriorityTest, AStartedRewardedVideoIsPlayingUntilItsResult) {
  System b = MakeSystem("B");
  // Added after the manager has started, so B is not linked, yet it still gets the notice below:
  // the groups are read when an advert is shown.
  m->BackFill = {b.adverts};
  a.rewarded->loaded = true;
  ASSERT_TRUE(m->ShowRewardedVideoIfReady("gift"));
  EXPECT_EQ(TakeShows(), Strings{"A.rewarded id=gift tag=none"});
  EXPECT_EQ(m->mutes, 1);
  // Every rewarded component of the groups hears that a video was shown.
  EXPECT_EQ(a.rewarded->shownNotices, 1);
  EXPECT_EQ(b.rewarded->shownNotices, 1);
  EXPECT_EQ(a.interstitial->shownNotices, 0);
  // Muting happens inside the show call, but listeners hear that a video is playing only at the
  // next step.
  EXPECT_TRUE(heard.empty());
  Frame();
  EXPECT_EQ(Take(), Strings{"playing true"});
  a.rewarded->result.Emit(std::string("gift"), true);
  // Sound comes back as soon as the component reports its result, one step before listeners are
  // told of it.
  EXPECT_EQ(m->unmutes, 1);
  Frame();
  EXPECT_EQ(Take(), (Strings{"result gift true", "playing false"}));
}

// A refused advert is loaded and therefore picked, but its component answers false when asked to
// show. That must look the same as having nothing loaded: no mute, no notice and no pending
// callback.
TEST_F(PriorityTest, AShowThatDoesNotStartReportsFalseAndLeavesNothingBehind) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<bool()> show;
  };
  const Case cases[] = {
      {"rewarded refused", [this] {
         a.rewarded->loaded = true;
         a.rewarded->showAnswer = false;
       },
       [this] { return m->ShowRewardedVideoIfReady("x"); }},
      {"rewarded not loaded", [this] { a.rewarded->loaded = false; }, [this] { return m->ShowRewardedVideoIfReady("x"); }},
      {"interstitial refused", [this] {
         a.interstitial->loaded = true;
         a.interstitial->showAnswer = false;
       },
       [this] { return m->ShowInterstitialIfReady("x"); }},
      {"popup refused", [this] {
         a.popup->loaded = true;
         a.popup->showAnswer = false;
       },
       [this] { return m->ShowPopupIfReady("x"); }},
  };
  // The cases run on one manager and the components keep their settings, so each case arranges the
  // kind it asks for. The totals after the loop cover all of them together.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    EXPECT_FALSE(c.show());
    EXPECT_FALSE(m->HasPendingCallbacks());
    Frame();
    EXPECT_TRUE(heard.empty());
  }
  EXPECT_EQ(m->mutes, 0);
  EXPECT_EQ(a.rewarded->shownNotices + a.interstitial->shownNotices + a.popup->shownNotices, 0);
}

// Muting on interstitials is on to begin with, so the first show mutes once and the close unmutes
// once, both before any frame has run.
TEST_F(PriorityTest, InterstitialsMuteUntilTheyCloseWhenAsked) {
  a.interstitial->loaded = true;
  ASSERT_TRUE(m->ShowInterstitialIfReady("CompletedLevel"));
  EXPECT_EQ(TakeShows(), Strings{"A.interstitial tag=none"});
  EXPECT_EQ(m->mutes, 1);
  EXPECT_EQ(a.interstitial->shownNotices, 1);
  a.interstitial->closed.Emit();
  EXPECT_EQ(m->unmutes, 1);

  // With the option off neither count moves: both stay at 1 through the second show and its close.
  m->MuteOnInterstitial = false;
  ASSERT_TRUE(m->ShowInterstitialIfReady("RestartedLevel"));
  a.interstitial->closed.Emit();
  EXPECT_EQ(m->mutes, 1);
  EXPECT_EQ(m->unmutes, 1);
  Frame();
  // Both closes came before the only step, so they are told as one.
  EXPECT_EQ(Take(), Strings{"interstitial closed"});
}

TEST_F(AdsTest, InDeveloperModeOnlyTheMockHearsOfShownAdverts) {
  System mock = MakeSystem("mock");
  System f = MakeSystem("F");
  auto* m = MakeManager<zindle::PriorityAdsManager>([&](zindle::PriorityAdsManager& mm) {
    mm.FirstPriority = {f.adverts};
    mm.MockAdverts = mock.adverts;
    mm.SetIsDeveloper(true);
  });
  Frame();
  // The mock has nothing loaded, so F serves even in developer mode. The notice that an advert was
  // shown still goes to the mock instead of F.
  f.interstitial->loaded = true;
  ASSERT_TRUE(m->ShowInterstitialIfReady("x"));
  EXPECT_EQ(TakeShows(), Strings{"F.interstitial tag=none"});
  EXPECT_EQ(mock.interstitial->shownNotices, 1);
  EXPECT_EQ(f.interstitial->shownNotices, 0);
}

// All four kinds are loaded, so the refusals can come only from the removed-ads setting. A refusal
// must leave no trace: nothing shown, muted, pending or heard.
TEST_F(PriorityTest, RemovedAdsRefuseEverythingButRewardedVideos) {
  a.interstitial->loaded = a.popup->loaded = a.rewarded->loaded = true;
  a.banner->loadedFor = {{BannerPosition::Bottom, BannerSize::Normal}};
  m->SetHasRemoveAds(true);
  EXPECT_TRUE(m->HasRemoveAds());
  EXPECT_FALSE(m->ShowInterstitialIfReady("x"));
  EXPECT_FALSE(m->ShowPopupIfReady("x"));
  EXPECT_FALSE(m->ShowBannerIfReady(BannerPosition::Bottom, BannerSize::Normal));
  EXPECT_TRUE(TakeShows().empty());
  EXPECT_FALSE(m->HasPendingCallbacks());
  EXPECT_EQ(m->mutes, 0);
  EXPECT_TRUE(heard.empty());

  // Players who removed ads can still ask for rewarded videos, so these stay ready and are not
  // reported as turned off.
  EXPECT_TRUE(m->IsRewardedVideoReady());
  EXPECT_FALSE(m->IsRewardedVideoTurnedOff());
  EXPECT_TRUE(m->ShowRewardedVideoIfReady("loc"));
  EXPECT_EQ(TakeShows(), Strings{"A.rewarded id=loc tag=none"});
}

// ---- banners ----

TEST_F(AdsTest, TheBannerIsPickedAtTheNormalSizeOnceAndThenKept) {
  System mock = MakeSystem("mock", kBanner);
  System f = MakeSystem("F", kBanner);
  System b = MakeSystem("B", kBanner);
  auto* m = MakeManager<zindle::PriorityAdsManager>([&](zindle::PriorityAdsManager& mm) {
    mm.FirstPriority = {f.adverts};
    mm.BackFill = {b.adverts};
    mm.MockAdverts = mock.adverts;
    mm.SetIsDeveloper(true);
  });
  Listen(m);
  Frame();
  // Nothing loaded (the mock's banner does not count): refused, nothing remembered.
  mock.banner->loadedFor = {{BannerPosition::Bottom, BannerSize::Normal}};
  EXPECT_FALSE(m->ShowBannerIfReady(BannerPosition::Bottom, BannerSize::Normal));
  EXPECT_TRUE(TakeShows().empty());

  // A large banner is asked for; the back-fill has one at the normal size: it serves, with the
  // size the caller asked for, and says so inside the call.
  b.banner->loadedFor = {{BannerPosition::Bottom, BannerSize::Normal}};
  EXPECT_TRUE(m->ShowBannerIfReady(BannerPosition::Bottom, BannerSize::Large));
  EXPECT_EQ(Take(), Strings{"banner true"});
  // The numbers are position and size as the component received them: 3/3 is Bottom and Large. The
  // pick was made at the normal size, but the caller's own size is passed on.
  EXPECT_EQ(TakeShows(), Strings{"B.banner 3/3"});

  // Kept for every later request, whatever position, even once a better one has loaded.
  f.banner->loadedFor = {{BannerPosition::Top, BannerSize::Normal}};
  EXPECT_TRUE(m->ShowBannerIfReady(BannerPosition::Top, BannerSize::Normal));
  // Position 2 is Top and size 2 is Normal. F has exactly this banner loaded and stands in a
  // higher group, but B is kept.
  EXPECT_EQ(TakeShows(), Strings{"B.banner 2/2"});
  // Drops whatever the repeated show told listeners, so the check after hiding sees only the hide.
  Take();

  m->HideBanner(BannerPosition::All);
  EXPECT_EQ(b.banner->hides, 1);
  EXPECT_EQ(Take(), Strings{"banner false"});
  EXPECT_FALSE(m->IsBannerVisible());
  // The banner is already hidden, so a second hide must neither reach the component again nor tell
  // listeners anything.
  m->HideBanner(BannerPosition::All);
  EXPECT_EQ(b.banner->hides, 1);
  EXPECT_TRUE(heard.empty());

  // The kept component is destroyed: the next request picks again.
  engine::Destroy(b.adverts->GetGameObject());
  Frame();
  EXPECT_TRUE(m->ShowBannerIfReady(BannerPosition::Top, BannerSize::Smart));
  // F has only the normal size loaded for Top, yet it serves the Smart request (size 4), since
  // picking looks at the normal size alone.
  EXPECT_EQ(TakeShows(), Strings{"F.banner 2/4"});
}

// Covers both ways of having no banner: before any request, and after a component was picked but
// refused to show. In neither may a hide reach the component.
TEST_F(PriorityTest, HidingABannerThatIsNotShownDoesNothing) {
  m->HideBanner(BannerPosition::All);
  a.banner->loadedFor = {{BannerPosition::Bottom, BannerSize::Normal}};
  a.banner->showAnswer = false;
  EXPECT_FALSE(m->ShowBannerIfReady(BannerPosition::Bottom, BannerSize::Normal));
  m->HideBanner(BannerPosition::All);
  EXPECT_EQ(a.banner->hides, 0);
  EXPECT_TRUE(heard.empty());
  // Asking whether a banner is ready is not supported by this manager and throws, so callers must
  // use ShowBannerIfReady and its answer.
  EXPECT_THROW((void)m->IsBannerReady(), std::logic_error);
}

// ---- the list of systems ----

class OtherAdverts : public zindle::AAdverts {};

TEST_F(AdsTest, GetAdvertsListsTheSystemsInOrderAndByType) {
  System f = MakeSystem("F");
  System o = MakeSystem<OtherAdverts>("O");
  System mock = MakeSystem("mock");
  auto* m = MakeManager<zindle::PriorityAdsManager>([&](zindle::PriorityAdsManager& mm) {
    mm.FirstPriority = {f.adverts, nullptr};
    mm.BackFill = {o.adverts};
    mm.MockAdverts = mock.adverts;
  });
  // Null entries are left out and the groups come in priority order. The mock is listed last, even
  // though developer mode was not switched on.
  EXPECT_EQ(m->GetAdverts(), (std::vector<zindle::AAdverts*>{f.adverts, o.adverts, mock.adverts}));
  // The typed form keeps only systems of that class. The cast is valid because O was made as an
  // OtherAdverts.
  EXPECT_EQ(m->GetAdverts<OtherAdverts>(), std::vector<OtherAdverts*>{static_cast<OtherAdverts*>(o.adverts)});

  auto* single = MakeManager<zindle::SingleAdsManager>([](zindle::SingleAdsManager&) {});
  // With no system set the list is empty and does not hold a null. Once one is assigned, the next
  // call finds it.
  EXPECT_TRUE(single->GetAdverts().empty());
  single->Adverts = o.adverts;
  EXPECT_EQ(single->GetAdverts<OtherAdverts>().size(), 1u);
}

}  // namespace
}  // namespace ads_test
