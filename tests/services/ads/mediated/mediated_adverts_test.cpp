// The mediated advert system: one SDK initialisation per kind it carries, the rewarded video's
// subscription once its unit is initialised, and the application pause passed on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "tests/services/ads/mediated/mediated_test_support.h"

namespace mediated_test {
namespace {

using Units = std::vector<std::vector<AdUnit>>;

// Wakes a mediated advert system with different sets of components and checks the SDK's recorded
// requests, then sends pauses and a full advert session through it. Initialisation is tested
// straight after Build, since it belongs to waking and needs no frame. The helper reduces the
// record to the units of the Init calls, in the order they were made, and the tests compare that
// list whole.
class MediatedAdvertsTest : public MediatedTest {
 public:
  // The initialisations asked of the SDK: their units, each with the app key checked.
  Units Inits() const {
    Units out;
    for (const auto& r : Sdk().Requests()) {
      if (r.call != Call::Init) continue;
      EXPECT_EQ(r.appKey, kAppKey);
      out.push_back(r.units);
    }
    return out;
  }
};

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
    // Requests pile up over a fixture's life, so each case needs a fresh one before its list can
    // be compared.
    TearDown();
    SetUp();
    Mediated m = Build(c.kinds);
    // At wake, before any frame.
    EXPECT_EQ(Inits(), c.inits);
    // Cases without the video have no such component to ask.
    if (m.rewarded != nullptr) {
      EXPECT_TRUE(m.rewarded->IsInitialized());
    }
  }
}

TEST_F(MediatedAdvertsTest, ASystemSwitchedOffInTheSceneStillInitialisesItsVideo) {
  engine::ScopedLogCapture log;
  // Waking does not depend on the enabled flag, so a disabled system still initialises its unit
  // and completes the video's subscription.
  Mediated m = Build(ads_test::kRewarded, [](Mediated& mm) { mm.adverts->SetEnabled(false); });
  EXPECT_EQ(Inits(), (Units{{AdUnit::RewardedVideo}}));
  EXPECT_TRUE(m.rewarded->IsInitialized());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(MediatedAdvertsTest, AVideoComponentOfAnotherKindIsAnInvalidCastAfterItsUnitIsInitialised) {
  engine::ScopedLogCapture log;
  auto* go = engine::GameObject::Create("mediated");
  go->SetActive(false);
  go->AddComponent<ads_test::FakeRewarded>();
  go->AddComponent<zindle::MediatedAdverts>()->AndroidAppID = kAppKey;
  // Activation wakes the system, which asks for the unit first and then meets a video component of
  // the wrong type. The one request and the one logged error show that order.
  go->SetActive(true);
  EXPECT_EQ(Inits(), (Units{{AdUnit::RewardedVideo}}));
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
  std::vector<bool> forwarded;
  for (const auto& r : Sdk().Requests()) {
    if (r.call == Call::Pause) forwarded.push_back(r.paused);
  }
  // One pause and one resume must give exactly two calls in this order; a repeated call would
  // lengthen the list.
  EXPECT_EQ(forwarded, (std::vector<bool>{true, false}));
}

TEST_F(MediatedAdvertsTest, TheAppKeyNeverReachesTheLog) {
  engine::ScopedLogCapture log;
  Mediated m = Build();
  Serve(m);
  player->RunFrames(40);
  m.rewarded->ShowIfReady("continue", std::nullopt);
  player->SetApplicationPaused(true);
  player->SetApplicationPaused(false);
  player->RunFrames(40);
  // The key is looked for as a substring, so it is found inside a longer message too.
  for (const auto& e : log.Entries()) EXPECT_EQ(e.message.find(kAppKey), std::string::npos) << e.message;
}

}  // namespace
}  // namespace mediated_test
