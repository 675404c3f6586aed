/*
 * Checks an advert manager that serves one advert system, with a mock system put in front of it
 * for developers. The fixture wires two fake systems into the manager and listens to it. Tests
 * load adverts on the fakes, call the manager, then read two logs: TakeShows for what the fakes
 * were asked to show, Take for what listeners were told. Playing changes are told at a frame step,
 * so Frame comes before reading them.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/ads/single_ads_manager.h"
#include "tests/services/ads/ads_test_support.h"

namespace ads_test {
namespace {

// ---- the single-system manager ----

class SingleTest : public AdsTest {
 public:
  void SetUp() override {
    AdsTest::SetUp();
    sys = MakeSystem("S");
    mock = MakeSystem("mock");
    // The callback reads the adverts of both systems, so they have to be made before the manager.
    m = MakeManager<zindle::SingleAdsManager>([this](zindle::SingleAdsManager& mm) {
      mm.Adverts = sys.adverts;
      mm.MockAdverts = mock.adverts;
    });
    Listen(m);
    Frame();
  }
  System sys, mock;
  zindle::SingleAdsManager* m = nullptr;
};

TEST_F(SingleTest, ServesFromItsSystemAndFromALoadedMockWhenDeveloping) {
  sys.interstitial->loaded = sys.rewarded->loaded = true;
  mock.interstitial->loaded = mock.rewarded->loaded = mock.popup->loaded = true;
  EXPECT_TRUE(m->ShowInterstitialIfReady("x"));
  EXPECT_TRUE(m->ShowRewardedVideoIfReady("loc"));
  EXPECT_FALSE(m->ShowPopupIfReady("x"));
  // The refused popup is in the log too: the manager hands the call to the system and returns its
  // refusal. The loaded mock popup is not used.
  EXPECT_EQ(TakeShows(), (Strings{"S.interstitial tag=none", "S.rewarded id=loc tag=none", "S.popup source=none tag=none"}));

  m->SetIsDeveloper(true);
  EXPECT_TRUE(m->ShowInterstitialIfReady("x"));
  EXPECT_TRUE(m->ShowRewardedVideoIfReady("loc"));
  EXPECT_EQ(TakeShows(), (Strings{"mock.interstitial tag=none", "mock.rewarded id=loc tag=none"}));
  // Popups come from the system only, without the source.
  sys.popup->loaded = true;
  EXPECT_TRUE(m->IsPopupReady());
  EXPECT_TRUE(m->ShowPopupIfReady("menu"));
  EXPECT_EQ(TakeShows(), Strings{"S.popup source=none tag=none"});
  // Nobody is told of shown adverts by this manager.
  EXPECT_EQ(sys.interstitial->shownNotices + sys.rewarded->shownNotices + mock.rewarded->shownNotices, 0);

  // The developer preference falls back to the system when the mock has nothing loaded.
  mock.rewarded->loaded = false;
  sys.rewarded->loaded = false;
  EXPECT_FALSE(m->IsRewardedVideoReady());
  sys.rewarded->loaded = true;
  EXPECT_TRUE(m->IsRewardedVideoReady());
}

TEST_F(SingleTest, OnlyItsOwnSystemIsLinked) {
  sys.rewarded->loaded = true;
  ASSERT_TRUE(m->ShowRewardedVideoIfReady("loc"));
  // The mock's result goes out first, so a link to it would put "result mock true" at the head of
  // the list below.
  mock.rewarded->result.Emit(std::string("mock"), true);
  sys.rewarded->result.Emit(std::string("loc"), true);
  Frame();
  // Shown and finished before the step: the last playing state is what is told.
  EXPECT_EQ(Take(), (Strings{"result loc true", "playing false"}));
}

TEST_F(SingleTest, BannersAndRemovedAds) {
  EXPECT_FALSE(m->IsBannerReady());
  sys.banner->loadedFor = {{BannerPosition::Top, BannerSize::Normal}};
  // One loaded placement is enough to be ready: only Top/Normal is loaded, yet the Bottom/Small
  // show succeeds.
  EXPECT_TRUE(m->IsBannerReady());
  // No banner has been shown yet, so this hide does not reach the system.
  m->HideBanner(BannerPosition::All);
  EXPECT_EQ(sys.banner->hides, 0);
  EXPECT_TRUE(m->ShowBannerIfReady(BannerPosition::Bottom, BannerSize::Small));
  EXPECT_EQ(TakeShows(), Strings{"S.banner 3/1"});
  m->HideBanner(BannerPosition::All);
  EXPECT_EQ(sys.banner->hides, 1);
  EXPECT_EQ(Take(), (Strings{"banner true", "banner false"}));

  m->SetHasRemoveAds(true);
  sys.interstitial->loaded = sys.popup->loaded = sys.rewarded->loaded = true;
  EXPECT_FALSE(m->ShowBannerIfReady(BannerPosition::Bottom, BannerSize::Normal));
  EXPECT_FALSE(m->ShowInterstitialIfReady("x"));
  EXPECT_FALSE(m->ShowPopupIfReady("x"));
  // The system has these adverts loaded, but the refusal comes before it is asked. Rewarded videos
  // are still served.
  EXPECT_TRUE(TakeShows().empty());
  EXPECT_TRUE(m->ShowRewardedVideoIfReady("loc"));
  Frame();
  EXPECT_EQ(Take(), Strings{"playing true"});
}

// With neither system set, each query and show must answer false instead of failing.
TEST_F(AdsTest, ASingleManagerWithoutASystemOffersNothing) {
  auto* m = MakeManager<zindle::SingleAdsManager>([](zindle::SingleAdsManager&) {});
  Frame();
  EXPECT_FALSE(m->IsInterstitialReady());
  EXPECT_FALSE(m->IsRewardedVideoReady());
  EXPECT_FALSE(m->IsPopupReady());
  EXPECT_FALSE(m->IsBannerReady());
  EXPECT_FALSE(m->ShowInterstitialIfReady("x"));
  EXPECT_FALSE(m->ShowRewardedVideoIfReady("x"));
  EXPECT_FALSE(m->ShowPopupIfReady("x"));
  EXPECT_FALSE(m->ShowBannerIfReady(BannerPosition::Bottom, BannerSize::Normal));
  EXPECT_FALSE(m->HasPendingCallbacks());
}

}  // namespace
}  // namespace ads_test
