// The mediated interstitial: its preload after a delay of game time, the load a show without an
// advert starts, the reload after each show, and what it passes on of the SDK's reports.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/services/ads/mediated/mediated_test_support.h"

namespace mediated_test {
namespace {

using zindle::MediatedInterstitialAds;

class MediatedInterstitialTest : public MediatedTest {
 public:
  MediatedInterstitialAds* Make(bool autoPreload = false, bool tryLoad = true, bool reload = true) {
    MediatedInterstitialAds* i = Build(ads_test::kInterstitial, [=](Mediated& m) {
                                   m.interstitial->AutoPreload = autoPreload;
                                   m.interstitial->TryLoadOnFailedShowRequest = tryLoad;
                                   m.interstitial->ReloadAfterShown = reload;
                                 }).interstitial;
    Watch(i);
    player->RunFrames(1);  // started: subscribed to the SDK
    return i;
  }
  // Asks for a load and steps until the SDK holds the advert.
  void MakeReady(MediatedInterstitialAds* i) {
    i->Load();
    ASSERT_TRUE(player->RunUntil([i] { return i->IsLoaded(std::nullopt); }, 40));
    player->RunFrames(1);
    TakeComponent();
  }
};

TEST_F(MediatedInterstitialTest, ThePreloadAsksOnceAfterItsDelayOfGameTimeAndReportsTheAdvertReady) {
  MediatedInterstitialAds* i = Make(true);
  player->SetTimeScale(0.0f);
  player->RunFrames(40);
  EXPECT_EQ(Count(Call::LoadInterstitial), 0);
  player->SetTimeScale(1.0f);
  ASSERT_TRUE(player->RunUntil([&] { return Count(Call::LoadInterstitial) > 0; }, 40));
  const std::uint64_t asked = FrameNow();
  // Started in frame 1 at game time 0.25; frames 2 to 41 stood still; 5.25 is reached in frame 61.
  EXPECT_EQ(asked, 61u);
  EXPECT_TRUE(i->IsLoading());
  player->RunFrames(5);
  EXPECT_FALSE(i->IsLoading());
  EXPECT_TRUE(i->IsLoaded(std::nullopt));
  EXPECT_EQ(TakeComponent(), Strings{std::to_string(asked + 4) + " loaded true"});
  player->RunFrames(40);
  EXPECT_EQ(Count(Call::LoadInterstitial), 1);
}

TEST_F(MediatedInterstitialTest, WithoutThePreloadNothingLoadsByItself) {
  Make(false);
  player->RunFrames(60);
  EXPECT_EQ(Count(Call::LoadInterstitial), 0);
}

TEST_F(MediatedInterstitialTest, AShowWithNothingReadyIsRefusedAndStartsOneLoadWhenAllowed) {
  for (bool tryLoad : {true, false}) {
    SCOPED_TRACE(tryLoad ? "loads on a failed show" : "does not load on a failed show");
    TearDown();
    SetUp();
    MediatedInterstitialAds* i = Make(false, tryLoad);
    EXPECT_FALSE(i->ShowIfReady(std::nullopt));
    EXPECT_FALSE(i->ShowIfReady(std::nullopt));  // the load already asked for is not asked again
    EXPECT_EQ(Count(Call::LoadInterstitial), tryLoad ? 1 : 0);
    EXPECT_EQ(Count(Call::ShowInterstitial), 0);
  }
}

TEST_F(MediatedInterstitialTest, AShownAdvertClosesAndTheNextOneIsLoaded) {
  MediatedInterstitialAds* i = Make();
  MakeReady(i);
  EXPECT_TRUE(i->ShowIfReady(std::nullopt));
  EXPECT_EQ(Count(Call::ShowInterstitial), 1);
  EXPECT_TRUE(i->IsShowing());
  EXPECT_EQ(Count(Call::LoadInterstitial), 1);
  ASSERT_TRUE(player->RunUntil([] { return Sdk().ShownCount(AdUnit::Interstitial) == 1 && !Sdk().ShowingAd(); }, 40));
  EXPECT_EQ(TakeComponent(), Strings{std::to_string(FrameNow()) + " closed"});
  EXPECT_FALSE(i->IsShowing());
  EXPECT_EQ(Count(Call::LoadInterstitial), 2);
  player->RunFrames(5);
  EXPECT_EQ(TakeComponent(), Strings{std::to_string(FrameNow() - 1) + " loaded true"});
}

TEST_F(MediatedInterstitialTest, WithoutReloadAfterShownTheCloseLoadsNothing) {
  MediatedInterstitialAds* i = Make(false, true, false);
  MakeReady(i);
  ASSERT_TRUE(i->ShowIfReady(std::nullopt));
  player->RunFrames(30);
  EXPECT_EQ(TakeComponentEvents(), Strings{"closed"});
  EXPECT_EQ(Count(Call::LoadInterstitial), 1);
}

// A show the SDK could not put on screen never closes; without a closed report the game would
// wait for it for good.
TEST_F(MediatedInterstitialTest, AShowThatFailsIsReportedClosedAndTheNextAdvertLoaded) {
  MediatedInterstitialAds* i = Make();
  MakeReady(i);
  Sdk().ScriptNextShow(AdUnit::Interstitial, Outcome::FailToShow);
  ASSERT_TRUE(i->ShowIfReady(std::nullopt));
  player->RunFrames(1);
  EXPECT_EQ(TakeComponent(), Strings{std::to_string(FrameNow()) + " closed"});
  EXPECT_FALSE(i->IsShowing());
  EXPECT_EQ(Count(Call::LoadInterstitial), 2);
  // A failure report with no show of ours waiting is not a close.
  Sdk().Interstitial().ShowFailed.Emit(engine::AdError{engine::AdErrorCode::AlreadyShowing, ""});
  EXPECT_TRUE(TakeComponent().empty());
}

TEST_F(MediatedInterstitialTest, AFailedLoadOnlyClearsTheLoadingStateUntilTheNextShowRequest) {
  Sdk().FailNextLoad(AdUnit::Interstitial);
  MediatedInterstitialAds* i = Make();
  i->Load();
  ASSERT_TRUE(player->RunUntil([i] { return !i->IsLoading(); }, 40));
  player->RunFrames(40);
  EXPECT_TRUE(TakeComponent().empty());
  EXPECT_EQ(Count(Call::LoadInterstitial), 1);
  EXPECT_FALSE(i->ShowIfReady(std::nullopt));
  EXPECT_EQ(Count(Call::LoadInterstitial), 2);
}

TEST_F(MediatedInterstitialTest, TheReadyReportCarriesWhatTheSdkHolds) {
  MediatedInterstitialAds* i = Make();
  // A ready report with nothing held (a network's stale report) says not loaded.
  Sdk().Interstitial().Ready.Emit();
  EXPECT_EQ(TakeComponentEvents(), Strings{"loaded false"});
  EXPECT_FALSE(i->IsLoaded(std::nullopt));
}

TEST_F(MediatedInterstitialTest, LoadAndShowIsNotOffered) {
  MediatedInterstitialAds* i = Make();
  EXPECT_THROW(i->LoadAndShow(std::nullopt), std::logic_error);
}

TEST_F(MediatedInterstitialTest, ADestroyedInterstitialDropsItsListenersAndNoLongerHearsTheSdk) {
  MediatedInterstitialAds* i = Make();
  auto& closed = i->OnInterstitialClosedSignal();
  ASSERT_GT(closed.Count(), 0);
  engine::DestroyImmediate(i);
  EXPECT_EQ(Sdk().Interstitial().Ready.Count(), 0);
  EXPECT_EQ(Sdk().Interstitial().Closed.Count(), 0);
  EXPECT_EQ(Sdk().Interstitial().ShowFailed.Count(), 0);
  EXPECT_EQ(Sdk().Interstitial().LoadFailed.Count(), 0);
  Sdk().Interstitial().Closed.Emit();
  EXPECT_TRUE(TakeComponent().empty());
}

// Through the advert service while the game stands still, as the game holds it around an advert.
TEST_F(MediatedInterstitialTest, TheServiceHearsTheCloseOfAShownAndOfAFailedAdvertAtTimeScaleZero) {
  Mediated m = Build(ads_test::kInterstitial);
  auto* ads = Serve(m);
  ASSERT_TRUE(player->RunUntil([&] { return ads->IsInterstitialReady(); }, 40));
  player->RunFrames(1);
  EXPECT_EQ(Take(), Strings{"interstitial loaded true"});

  player->SetTimeScale(0.0f);
  ASSERT_TRUE(ads->ShowInterstitialIfReady("CompletedLevel"));
  ASSERT_TRUE(player->RunUntil([&] { return !heard.empty(); }, 40));
  EXPECT_EQ(Take(), Strings{"interstitial closed"});

  ASSERT_TRUE(player->RunUntil([&] { return ads->IsInterstitialReady(); }, 40));
  player->RunFrames(1);
  Take();
  Sdk().ScriptNextShow(AdUnit::Interstitial, Outcome::FailToShow);
  ASSERT_TRUE(ads->ShowInterstitialIfReady("RestartedLevel"));
  player->RunFrames(2);
  EXPECT_EQ(Take(), Strings{"interstitial closed"});
}

}  // namespace
}  // namespace mediated_test
