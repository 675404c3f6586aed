// The mediated advert system: one SDK initialisation per kind it carries, the rewarded video's
// subscription once its unit is initialised, the application pause passed on, and the inert mock
// system.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "services/ads/mediated/mock_adverts.h"
#include "tests/services/ads/mediated/mediated_test_support.h"

namespace mediated_test {
namespace {

using Units = std::vector<std::vector<AdUnit>>;

// Builds advert components on a game object, wakes them against the test SDK, and reads back the
// SDK's list of requests to see what they asked for. The first fixture drives the mediated system
// through waking, pausing and logging; the second drives the mock system, which removes itself and
// whose operations throw. Objects put together by hand here are filled while inactive, so that a
// system finds its sibling components when it wakes. Requests are compared as ordered lists, which
// exposes a repeated, missing or misplaced call as well as a wrong one.
class MediatedAdvertsTest : public MediatedTest {
 public:
  // The initialisations asked of the SDK: their units, each with the app key checked.
  Units Inits() const {
    Units out;
    for (const auto& r : Sdk().Requests()) {
      if (r.call != Call::Init) continue;
      // A wrong key is recorded as a failure without stopping, so the units are still collected
      // and compared.
      EXPECT_EQ(r.appKey, kAppKey);
      out.push_back(r.units);
    }
    return out;
  }
};

// Each inner list is one call to the SDK: interstitial and video together expect two calls of one
// unit each, not one call carrying both units.
TEST_F(MediatedAdvertsTest, EachKindCarriedIsInitialisedOnItsOwnWhenTheSystemWakes) {
  const struct {
    const char* name;
    unsigned kinds;
    Units inits;
  } cases[] = {
      {"all", ads_test::kAll, {{AdUnit::Banner}, {AdUnit::Interstitial}, {AdUnit::RewardedVideo}}},
      {"banner", ads_test::kBanner, {{AdUnit::Banner}}},
      {"interstitial and video", ads_test::kInterstitial | ads_test::kRewarded,
       {{AdUnit::Interstitial}, {AdUnit::RewardedVideo}}},
      {"video", ads_test::kRewarded, {{AdUnit::RewardedVideo}}},
      {"nothing", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is already set up when the body starts, so each pass takes it down first. The
    // SetUp of the last pass is matched by the TearDown that gtest runs itself.
    TearDown();
    SetUp();
    Mediated m = Build(c.kinds);
    // At wake, before any frame.
    EXPECT_EQ(Inits(), c.inits);
    if (m.rewarded != nullptr) {
      EXPECT_TRUE(m.rewarded->IsInitialized());
    }
  }
}

TEST_F(MediatedAdvertsTest, ASystemSwitchedOffInTheSceneStillInitialisesItsVideo) {
  engine::ScopedLogCapture log;
  // Disabling the system must not hold back the work it does on waking, so the request is expected
  // although no frame has run.
  Mediated m = Build(ads_test::kRewarded, [](Mediated& mm) { mm.adverts->SetEnabled(false); });
  EXPECT_EQ(Inits(), (Units{{AdUnit::RewardedVideo}}));
  EXPECT_TRUE(m.rewarded->IsInitialized());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(MediatedAdvertsTest, AVideoComponentOfAnotherKindIsAnInvalidCastAfterItsUnitIsInitialised) {
  engine::ScopedLogCapture log;
  auto* go = engine::GameObject::Create("mediated");
  // Waking is put off until both components are present. Otherwise the fake video could wake, or
  // be looked for, before the object is complete.
  go->SetActive(false);
  go->AddComponent<ads_test::FakeRewarded>();
  go->AddComponent<zindle::MediatedAdverts>()->AndroidAppID = kAppKey;
  go->SetActive(true);
  EXPECT_EQ(Inits(), (Units{{AdUnit::RewardedVideo}}));
  // The failure ends up in the log and does not escape from SetActive, and the request above has
  // already gone out by then.
  EXPECT_EQ(log.Count(engine::LogType::Error, "[MediatedAdverts]"), 1);
  EXPECT_TRUE(log.Contains("MediatedRewardedVideoAds"));
}

TEST_F(MediatedAdvertsTest, PauseAndResumeArePassedToTheSdk) {
  Build();
  player->RunFrames(1);
  player->SetApplicationPaused(true);
  EXPECT_TRUE(Sdk().IsPaused());
  player->SetApplicationPaused(false);
  EXPECT_FALSE(Sdk().IsPaused());
  // IsPaused tells just the latest state. The recorded calls also show a pause sent twice or a
  // resume left out.
  std::vector<bool> forwarded;
  for (const auto& r : Sdk().Requests()) {
    if (r.call == Call::Pause) forwarded.push_back(r.paused);
  }
  EXPECT_EQ(forwarded, (std::vector<bool>{true, false}));
}

TEST_F(MediatedAdvertsTest, TheAppKeyNeverReachesTheLog) {
  // The capture has to exist before Build, because the key is handed to the SDK while the system
  // wakes. The steps below then cover loading, showing, pausing and resuming.
  engine::ScopedLogCapture log;
  Mediated m = Build();
  Serve(m);
  player->RunFrames(40);
  m.rewarded->ShowIfReady("continue", std::nullopt);
  player->SetApplicationPaused(true);
  player->SetApplicationPaused(false);
  player->RunFrames(40);
  for (const auto& e : log.Entries()) EXPECT_EQ(e.message.find(kAppKey), std::string::npos) << e.message;
}

class MockAdvertsTest : public MediatedTest {
 public:
  struct Mock {
    // An engine reference, because the mock system is destroyed during the test and the reference
    // then turns false. The other two components are just disabled, so plain pointers to them stay
    // usable.
    engine::Ref<zindle::MockAdverts> adverts;
    zindle::MockInterstitialAds* interstitial = nullptr;
    zindle::MockRewardedVideoAds* rewarded = nullptr;
  };
  Mock BuildMock() {
    auto* go = engine::GameObject::Create("mock");
    go->SetActive(false);
    Mock m;
    m.interstitial = go->AddComponent<zindle::MockInterstitialAds>();
    m.rewarded = go->AddComponent<zindle::MockRewardedVideoAds>();
    m.adverts = go->AddComponent<zindle::MockAdverts>();
    go->SetActive(true);
    return m;
  }
};

TEST_F(MockAdvertsTest, TheMockSystemGoesAndItsComponentsSwitchOffAsTheyWake) {
  Mock m = BuildMock();
  EXPECT_FALSE(m.interstitial->Enabled());
  EXPECT_FALSE(m.rewarded->Enabled());
  // Removal is deferred: the system can still be questioned right after waking, and is gone once a
  // frame has run.
  ASSERT_TRUE(m.adverts);
  EXPECT_EQ(m.adverts->Interstitial(), nullptr);
  EXPECT_EQ(m.adverts->RewardedVideo(), nullptr);
  player->RunFrames(1);
  EXPECT_FALSE(m.adverts);
}

TEST_F(MockAdvertsTest, EveryMockOperationIsNotImplemented) {
  Mock m = BuildMock();
  zindle::MockInterstitialAds* i = m.interstitial;
  zindle::MockRewardedVideoAds* r = m.rewarded;
  // No frame runs between building and calling, and the lambdas hold the component pointers by
  // value, so each operation reaches a live component.
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"interstitial ShowIfReady", [i] { i->ShowIfReady(std::nullopt); }},
      {"interstitial IsLoaded", [i] { (void)i->IsLoaded(std::nullopt); }},
      {"interstitial loaded signal", [i] { i->OnInterstitialLoadedChangeSignal(); }},
      {"interstitial closed signal", [i] { i->OnInterstitialClosedSignal(); }},
      {"interstitial Load", [i] { i->Load(std::nullopt); }},
      {"interstitial LoadAndShow", [i] { i->LoadAndShow(std::nullopt); }},
      {"video ShowIfReady", [r] { r->ShowIfReady("continue", std::nullopt); }},
      {"video IsLoaded", [r] { (void)r->IsLoaded(std::nullopt); }},
      {"video loaded signal", [r] { r->OnVideoLoadedChangeSignal(); }},
      {"video result signal", [r] { r->OnVideoWatchResultSignal(); }},
      {"video Load", [r] { r->Load(std::nullopt); }},
      {"video LoadAndShow", [r] { r->LoadAndShow("continue", std::nullopt); }},
  };
  for (const auto& [name, call] : operations) {
    try {
      call();
      ADD_FAILURE() << name << " did not throw";
    } catch (const std::logic_error& e) {
      const std::string what = e.what();
      // Searching backwards from index 0 can match at the very start alone, which makes this a
      // prefix check.
      EXPECT_EQ(what.rfind("[Mock", 0), 0u) << name << ": " << what;
      EXPECT_NE(what.find("not implemented"), std::string::npos) << name << ": " << what;
    }
  }
}

TEST_F(MockAdvertsTest, InDeveloperModeTheServiceStillServesTheMediatedVideo) {
  Mock mock = BuildMock();
  Mediated m = Build(ads_test::kRewarded);
  zindle::AAdverts* mediated = m.adverts;
  // Taken while the mock system still exists. The wait for a video below runs frames, in which the
  // mock goes away, so the service has to get by with the mediated system although the developer
  // flag is set.
  engine::Ref<zindle::AAdverts> mockSystem(mock.adverts.Get());
  auto* ads = MakeManager<zindle::PriorityAdsManager>([&](zindle::PriorityAdsManager& pm) {
    pm.FirstPriority = {mediated};
    pm.MockAdverts = mockSystem;
    pm.SetIsDeveloper(true);
  });
  ASSERT_TRUE(player->RunUntil([&] { return ads->IsRewardedVideoReady(); }, 40));
  EXPECT_TRUE(ads->ShowRewardedVideoIfReady("continue"));
  // The held id proves that the show reached the mediated component.
  EXPECT_EQ(m.rewarded->WatchingVideoID(), std::optional<std::string>("continue"));
}

}  // namespace
}  // namespace mediated_test
