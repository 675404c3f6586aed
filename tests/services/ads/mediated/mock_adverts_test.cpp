// The inert mock advert system: it goes as it wakes, its components switch off and do nothing.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services/ads/mediated/mock_adverts.h"
#include "tests/services/ads/mediated/mediated_test_support.h"

namespace mediated_test {
namespace {

class MockAdvertsTest : public MediatedTest {
 public:
  struct Mock {
    // The Ref turns false once the system has been destroyed, so a test can watch it go without
    // reading a dead pointer.
    engine::Ref<zindle::MockAdverts> adverts;
    zindle::MockInterstitialAds* interstitial = nullptr;
    zindle::MockRewardedVideoAds* rewarded = nullptr;
  };
  Mock BuildMock() {
    auto* go = engine::GameObject::Create("mock");
    // Kept inactive until all three components are on it, so they wake together when the object is
    // switched on.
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
  // The destruction takes effect with the next frame. Until then the system still answers, with
  // null for both kinds, and one frame later the Ref is false.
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
  // The lambdas copy the raw component pointers, and no frame runs between building the mock and
  // the last call, so the mock's pending destruction is not carried out before the calls.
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
      // Reached only when the call returned normally. The failure is not fatal, so the remaining
      // operations are still checked.
      ADD_FAILURE() << name << " did not throw";
    } catch (const std::logic_error& e) {
      const std::string what = e.what();
      // A backward search from position 0 can match only at the very start, so a result of 0 means
      // the message begins with the prefix.
      EXPECT_EQ(what.rfind("[Mock", 0), 0u) << name << ": " << what;
      EXPECT_NE(what.find("not implemented"), std::string::npos) << name << ": " << what;
    }
  }
}

TEST_F(MockAdvertsTest, InDeveloperModeTheServiceStillServesTheMediatedVideo) {
  Mock mock = BuildMock();
  Mediated m = Build(ads_test::kRewarded);
  zindle::AAdverts* mediated = m.adverts;
  // A Ref of the base type, which is what the manager holds. It empties when the mock goes,
  // leaving no mock to prefer.
  engine::Ref<zindle::AAdverts> mockSystem(mock.adverts.Get());
  auto* ads = MakeManager<zindle::PriorityAdsManager>([&](zindle::PriorityAdsManager& pm) {
    pm.FirstPriority = {mediated};
    pm.MockAdverts = mockSystem;
    pm.SetIsDeveloper(true);
  });
  // Forty quarter-second frames are ten seconds. The preload asks in the twentieth frame and its
  // load answers about four frames later, so roughly 24 are needed.
  ASSERT_TRUE(player->RunUntil([&] { return ads->IsRewardedVideoReady(); }, 40));
  EXPECT_TRUE(ads->ShowRewardedVideoIfReady("continue"));
  EXPECT_EQ(m.rewarded->WatchingVideoID(), std::optional<std::string>("continue"));
}

}  // namespace
}  // namespace mediated_test
