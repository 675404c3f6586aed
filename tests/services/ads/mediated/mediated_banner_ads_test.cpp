// The mediated banner: the mapping of the game's sizes and positions to the SDK's, the preload
// that stays off screen, and the loading / loaded / shown state over the SDK's answers.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/services/ads/mediated/mediated_test_support.h"

namespace mediated_test {
namespace {

using zindle::MediatedBannerAds;

// Checks the banner from its pure mapping functions up to its use through the advert service. The
// component keeps the requested position and size, whether a load is under way, and whether the
// banner is wanted on screen; the SDK answers a load some frames later. That last wish decides
// what happens to an arriving banner: it stays if a show asked for it and is hidden otherwise. The
// tests follow these states through the counts of load, display and hide requests.
TEST(MediatedBannerMapping, SizesMapToTheSdksThreeBanners) {
  const struct {
    BannerSize size;
    engine::SdkBannerSize sdk;
  } cases[] = {
      {BannerSize::Undefined, engine::SdkBannerSize::Standard}, {BannerSize::Small, engine::SdkBannerSize::Standard},
      {BannerSize::Normal, engine::SdkBannerSize::Smart},       {BannerSize::Smart, engine::SdkBannerSize::Smart},
      {BannerSize::Large, engine::SdkBannerSize::Large},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MediatedBannerAds::ToSdkSize(c.size), c.sdk) << "size " << static_cast<int>(c.size);
  }
}

TEST(MediatedBannerMapping, OnlyTopStaysAtTheTop) {
  // Covers the whole accepted range, 0 to 8. The next value, 9, is among those rejected in the
  // following test.
  for (int p = 0; p <= 8; ++p) {
    const auto position = static_cast<BannerPosition>(p);
    const auto expected = position == BannerPosition::Top ? engine::SdkBannerPosition::Top : engine::SdkBannerPosition::Bottom;
    EXPECT_EQ(MediatedBannerAds::ToSdkPosition(position), expected) << "position " << p;
  }
}

TEST(MediatedBannerMapping, ValuesOutsideTheEnumsAreOutOfRangeErrorsNamingTheArgument) {
  // The two lists differ because 5 is already too large for a size but is still a valid position.
  for (int v : {-1, 5, 9, 1000}) {
    try {
      MediatedBannerAds::ToSdkSize(static_cast<BannerSize>(v));
      // Reached just when the mapping returned instead of throwing.
      ADD_FAILURE() << "size " << v << " was mapped";
    } catch (const std::out_of_range& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("[MediatedBannerAds]", 0), 0u) << what;
      EXPECT_NE(what.find("bannerSize"), std::string::npos) << what;
    }
  }
  for (int v : {-1, 9, 1000}) {
    try {
      MediatedBannerAds::ToSdkPosition(static_cast<BannerPosition>(v));
      ADD_FAILURE() << "position " << v << " was mapped";
    } catch (const std::out_of_range& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("[MediatedBannerAds]", 0), 0u) << what;
      EXPECT_NE(what.find("bannerPosition"), std::string::npos) << what;
    }
  }
}

class MediatedBannerTest : public MediatedTest {
 public:
  // A banner without the preload, so each test asks for what it needs.
  MediatedBannerAds* Plain() {
    return Build(ads_test::kBanner, [](Mediated& m) { m.banner->AutoPreload = false; }).banner;
  }
  // Steps until the banner's load has been answered.
  void AwaitLoad(MediatedBannerAds* b) { ASSERT_TRUE(player->RunUntil([b] { return !b->IsLoading(); }, 40)); }
};

TEST_F(MediatedBannerTest, ThePreloadWaitsItsDelayOfGameTimeThenLoadsTheSettingsAndStaysHidden) {
  MediatedBannerAds* b = Build(ads_test::kBanner, [](Mediated& m) {
                           // Position and size both differ from the usual Bottom and Normal, so a
                           // preload that ignored its settings would be noticed.
                           m.banner->PreloadPosition = BannerPosition::Top;
                           m.banner->PreloadSize = BannerSize::Large;
                         }).banner;
  // A stopped game holds the preload: its delay is game time.
  player->SetTimeScale(0.0f);
  player->RunFrames(40);
  EXPECT_EQ(Count(Call::LoadBanner), 0);
  player->SetTimeScale(1.0f);
  // A frame is a quarter of a second: 19 frames give 4.75 seconds, and the twentieth reaches the
  // delay of 5.
  player->RunFrames(19);
  EXPECT_EQ(Count(Call::LoadBanner), 0);
  player->RunFrames(1);
  ASSERT_EQ(Count(Call::LoadBanner), 1);
  EXPECT_EQ(Sdk().Requests().back().size, engine::SdkBannerSize::Large);
  EXPECT_EQ(Sdk().Requests().back().position, engine::SdkBannerPosition::Top);
  EXPECT_FALSE(b->IsShown());

  AwaitLoad(b);
  EXPECT_TRUE(b->IsLoaded(BannerPosition::Top, BannerSize::Large));
  // Position and size must both match what was loaded; agreeing in one of them is not enough.
  EXPECT_FALSE(b->IsLoaded(BannerPosition::Top, BannerSize::Normal));
  EXPECT_FALSE(b->IsLoaded(BannerPosition::Bottom, BannerSize::Large));
  // The SDK puts a loaded banner on screen; the preload takes it off again at once.
  EXPECT_TRUE(Sdk().IsBannerLoaded());
  EXPECT_FALSE(Sdk().IsBannerVisible());
  EXPECT_EQ(Count(Call::HideBanner), 1);
}

TEST_F(MediatedBannerTest, LoadIsRefusedWhileLoadingAndWhenAlreadyLoadedForTheSameRequest) {
  MediatedBannerAds* b = Plain();
  // Load just starts the request, and the answer comes frames later. The second call therefore
  // meets a load in progress and is refused, even though it asks for something else.
  EXPECT_TRUE(b->Load(BannerPosition::Bottom, BannerSize::Normal));
  EXPECT_TRUE(b->IsLoading());
  EXPECT_FALSE(b->Load(BannerPosition::Top, BannerSize::Small));
  AwaitLoad(b);
  EXPECT_FALSE(b->Load(BannerPosition::Bottom, BannerSize::Normal));
  EXPECT_EQ(Count(Call::LoadBanner), 1);
  // Another size is another banner.
  EXPECT_TRUE(b->Load(BannerPosition::Bottom, BannerSize::Large));
  // The new request takes over at once, so the earlier banner stops counting as loaded before its
  // successor has arrived.
  EXPECT_FALSE(b->IsLoaded(BannerPosition::Bottom, BannerSize::Normal));
  EXPECT_EQ(Count(Call::LoadBanner), 2);
}

TEST_F(MediatedBannerTest, ALoadedBannerShowsAndHidesThroughTheSdk) {
  MediatedBannerAds* b = Plain();
  b->Load(BannerPosition::Bottom, BannerSize::Normal);
  AwaitLoad(b);
  // Loaded by Load alone, the banner was never asked to be on screen, so it was hidden on arrival.
  ASSERT_FALSE(Sdk().IsBannerVisible());

  EXPECT_TRUE(b->ShowIfReady(BannerPosition::Bottom, BannerSize::Normal));
  EXPECT_TRUE(b->IsShown());
  EXPECT_TRUE(Sdk().IsBannerVisible());
  EXPECT_EQ(Count(Call::DisplayBanner), 1);
  // Still the first load: a matching banner is displayed again, not fetched again.
  EXPECT_EQ(Count(Call::LoadBanner), 1);

  b->Hide(BannerPosition::Top);  // the position does not matter
  EXPECT_FALSE(b->IsShown());
  EXPECT_FALSE(Sdk().IsBannerVisible());
  // Hiding keeps the banner loaded, so a later show of the same request needs no new load.
  EXPECT_TRUE(b->IsLoaded(BannerPosition::Bottom, BannerSize::Normal));
}

TEST_F(MediatedBannerTest, AShowForAnotherPositionLoadsANewBannerThatStaysOnScreenWhenItArrives) {
  MediatedBannerAds* b = Plain();
  b->Load(BannerPosition::Bottom, BannerSize::Normal);
  AwaitLoad(b);

  // True means that the request was accepted. Nothing is displayed yet; IsShown records the wish,
  // and the banner appears when its load is answered.
  EXPECT_TRUE(b->ShowIfReady(BannerPosition::Top, BannerSize::Normal));
  EXPECT_TRUE(b->IsShown());
  EXPECT_TRUE(b->IsLoading());
  EXPECT_EQ(Count(Call::DisplayBanner), 0);
  ASSERT_EQ(Count(Call::LoadBanner), 2);
  EXPECT_EQ(Sdk().Requests().back().position, engine::SdkBannerPosition::Top);
  // The first banner was already hidden when it arrived, so the count does not start at zero. It
  // is noted here to show that the second arrival adds no hide.
  const int hidesBefore = Count(Call::HideBanner);

  AwaitLoad(b);
  EXPECT_TRUE(b->IsLoaded(BannerPosition::Top, BannerSize::Normal));
  EXPECT_EQ(Count(Call::HideBanner), hidesBefore);
  EXPECT_TRUE(Sdk().IsBannerVisible());
  EXPECT_EQ(Sdk().BannerPosition(), engine::SdkBannerPosition::Top);
}

TEST_F(MediatedBannerTest, AHideBeforeTheLoadCompletesKeepsTheArrivingBannerOffScreen) {
  MediatedBannerAds* b = Plain();
  // The show starts the load and marks the banner as wanted, and the hide withdraws that wish
  // while the load goes on. The arriving banner is then taken off screen by the single hide
  // counted below.
  b->ShowIfReady(BannerPosition::Bottom, BannerSize::Normal);
  b->Hide(BannerPosition::Bottom);
  // Nothing loaded yet: nothing for the SDK to hide.
  EXPECT_EQ(Count(Call::HideBanner), 0);
  AwaitLoad(b);
  EXPECT_EQ(Count(Call::HideBanner), 1);
  EXPECT_FALSE(Sdk().IsBannerVisible());
}

TEST_F(MediatedBannerTest, AFailedLoadIsNotRetriedUntilTheNextShow) {
  // Set before the show, because it is that show's load which must fail. It applies to one load,
  // so the second show succeeds.
  Sdk().FailNextLoad(AdUnit::Banner);
  MediatedBannerAds* b = Plain();
  EXPECT_TRUE(b->ShowIfReady(BannerPosition::Bottom, BannerSize::Normal));
  AwaitLoad(b);
  EXPECT_FALSE(b->IsLoaded(BannerPosition::Bottom, BannerSize::Normal));
  // Twenty seconds of game time, ample for a timed retry to show itself.
  player->RunFrames(80);
  EXPECT_EQ(Count(Call::LoadBanner), 1);

  EXPECT_TRUE(b->ShowIfReady(BannerPosition::Bottom, BannerSize::Normal));
  EXPECT_EQ(Count(Call::LoadBanner), 2);
  AwaitLoad(b);
  EXPECT_TRUE(b->IsLoaded(BannerPosition::Bottom, BannerSize::Normal));
  EXPECT_TRUE(Sdk().IsBannerVisible());
}

TEST_F(MediatedBannerTest, ARequestOutOfRangeFailsAndLeavesTheBannerAsItWas) {
  MediatedBannerAds* b = Plain();
  b->Load(BannerPosition::Bottom, BannerSize::Normal);
  AwaitLoad(b);
  // Both values must be rejected before any state changes. Otherwise the component could be left
  // loading something the SDK was never asked for, or forget the banner it holds.
  EXPECT_THROW(b->ShowIfReady(BannerPosition::Bottom, static_cast<BannerSize>(7)), std::out_of_range);
  EXPECT_THROW(b->ShowIfReady(static_cast<BannerPosition>(12), BannerSize::Normal), std::out_of_range);
  EXPECT_FALSE(b->IsLoading());
  EXPECT_TRUE(b->IsLoaded(BannerPosition::Bottom, BannerSize::Normal));
  EXPECT_EQ(Count(Call::LoadBanner), 1);
}

// Through the advert service: the preloaded Bottom/Normal banner is what its pick asks for.
TEST_F(MediatedBannerTest, TheServiceShowsAndHidesThePreloadedBanner) {
  Mediated m = Build(ads_test::kBanner);
  auto* ads = Serve(m);
  // The preload has not been answered yet, so the service finds no ready banner and refuses.
  EXPECT_FALSE(ads->ShowBannerIfReady(BannerPosition::Bottom, BannerSize::Normal));
  ASSERT_TRUE(player->RunUntil([&] { return m.banner->IsLoaded(BannerPosition::Bottom, BannerSize::Normal); }, 40));
  // Drops what was heard so far, leaving just the show and the hide for the comparison at the end.
  Take();

  EXPECT_TRUE(ads->ShowBannerIfReady(BannerPosition::Bottom, BannerSize::Normal));
  EXPECT_TRUE(Sdk().IsBannerVisible());
  ads->HideBanner(BannerPosition::Bottom);
  EXPECT_FALSE(Sdk().IsBannerVisible());
  EXPECT_EQ(Take(), (Strings{"banner true", "banner false"}));
}

TEST_F(MediatedBannerTest, ADestroyedBannerNoLongerHearsTheSdk) {
  Mediated m = Build(ads_test::kBanner);
  player->RunFrames(1);  // subscribed when it starts
  // Proves that there was a subscription to lose; without it the zeros below would hold even if
  // the component had never listened.
  ASSERT_GT(Sdk().Banner().Loaded.Count(), 0);
  engine::Destroy(m.go);
  // Destroy is deferred, so a frame has to run before the listeners are gone.
  player->RunFrames(1);
  EXPECT_EQ(Sdk().Banner().Loaded.Count(), 0);
  EXPECT_EQ(Sdk().Banner().LoadFailed.Count(), 0);
}

}  // namespace
}  // namespace mediated_test
