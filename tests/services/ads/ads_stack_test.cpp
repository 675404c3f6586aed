// The advert service over the mediation SDK, frame by frame. The two components below carry the
// SDK's adverts to the service as plainly as possible; they stand in for the game's own adapters.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game/a_game.h"
#include "platform/sdk/ad_mediation.h"
#include "tests/services/ads/ads_test_support.h"

namespace ads_test {
namespace {

using engine::AdMediation;
using engine::AdUnit;

engine::AdMediation& Sdk() { return engine::AdMediation::Shared(); }

class SdkInterstitial : public engine::Behaviour, public zindle::IInterstitialAds {
 public:
  void Start() override {
    auto& e = Sdk().Interstitial();
    e.Ready.Connect(this, [this] {
      loading_ = false;
      loadedChange_.Emit(IsLoaded(std::nullopt));
    });
    e.LoadFailed.Connect(this, [this](const engine::AdError&) { loading_ = false; });
    e.Closed.Connect(this, [this] {
      closed_.Emit();
      Load();
    });
    Load();
  }
  void OnDestroy() override {
    auto& e = Sdk().Interstitial();
    e.Ready.DisconnectAll(this);
    e.LoadFailed.DisconnectAll(this);
    e.Closed.DisconnectAll(this);
  }
  bool ShowIfReady(const std::optional<std::string>&) override {
    if (IsLoaded(std::nullopt)) {
      Sdk().ShowInterstitial();
      return true;
    }
    Load();
    return false;
  }
  bool IsLoaded(const std::optional<std::string>&) const override { return Sdk().IsInterstitialReady(); }
  engine::Signal<bool>& OnInterstitialLoadedChangeSignal() override { return loadedChange_; }
  engine::Signal<>& OnInterstitialClosedSignal() override { return closed_; }

 private:
  void Load() {
    if (loading_ || IsLoaded(std::nullopt)) return;
    loading_ = true;
    Sdk().LoadInterstitial();
  }
  bool loading_ = false;
  engine::Signal<bool> loadedChange_;
  engine::Signal<> closed_;
};

class SdkRewarded : public engine::Behaviour, public zindle::IRewardedVideoAds {
 public:
  void Start() override {
    auto& e = Sdk().RewardedVideo();
    e.Rewarded.Connect(this, [this](const engine::AdPlacement&) {
      result_.Emit(held_, true);
      held_.reset();
    });
    e.ShowFailed.Connect(this, [this](const engine::AdError&) {
      result_.Emit(held_, false);
      held_.reset();
    });
    e.Closed.Connect(this, [this] {
      if (held_) result_.Emit(held_, false);
      held_.reset();
      loadedChange_.Emit(IsLoaded(std::nullopt));
    });
    e.AvailabilityChanged.Connect(this, [this](bool) { loadedChange_.Emit(IsLoaded(std::nullopt)); });
  }
  void OnDestroy() override {
    auto& e = Sdk().RewardedVideo();
    e.Rewarded.DisconnectAll(this);
    e.ShowFailed.DisconnectAll(this);
    e.Closed.DisconnectAll(this);
    e.AvailabilityChanged.DisconnectAll(this);
  }
  bool ShowIfReady(const std::string& uniqueVideoID, const std::optional<std::string>&) override {
    if (!IsLoaded(std::nullopt) || held_) return false;
    held_ = uniqueVideoID;
    Sdk().ShowRewardedVideo();
    return true;
  }
  bool IsLoaded(const std::optional<std::string>&) const override { return Sdk().IsRewardedVideoAvailable(); }
  engine::Signal<bool>& OnVideoLoadedChangeSignal() override { return loadedChange_; }
  zindle::RewardedVideoResultSignal& OnVideoWatchResultSignal() override { return result_; }

 private:
  std::optional<std::string> held_;
  engine::Signal<bool> loadedChange_;
  zindle::RewardedVideoResultSignal result_;
};

class SdkAdverts : public zindle::AAdverts {
 public:
  void Awake() override {
    zindle::AAdverts::Awake();
    if (Interstitial() != nullptr) Sdk().Init("test-app", {AdUnit::Interstitial});
    if (RewardedVideo() != nullptr) Sdk().Init("test-app", {AdUnit::RewardedVideo});
  }
  void OnApplicationPause(bool paused) override { Sdk().OnApplicationPause(paused); }
};

// A client that follows its own video as the game's video buttons do.
struct Client {
  explicit Client(std::string videoID) : id(std::move(videoID)) {}
  std::string id;
  std::optional<bool> outcome;
  void Watch(zindle::IAds& ads) {
    ads.OnRewardedVideoResultSignal().Connect(this, [this, &ads](const std::optional<std::string>& vid, bool done) {
      if (vid != id) return;
      outcome = done;
      ads.OnRewardedVideoResultSignal().DisconnectAll(this);
    });
  }
};

// Quarter-second frames: the SDK's one-second loads answer in the fourth frame after the ask.
class AdsStackTest : public AdsTest {
 public:
  void SetUp() override {
    AdsTest::SetUp();
    AdMediation::ResetShared();
    player->SetManualDelta(0.25f);
  }

  // The mediated system with the kinds asked for, under a priority manager or a single one.
  void Build(unsigned kinds = kInterstitial | kRewarded, bool single = false) {
    auto* go = engine::GameObject::Create("mediated");
    go->SetActive(false);
    if (kinds & kInterstitial) go->AddComponent<SdkInterstitial>();
    if (kinds & kRewarded) go->AddComponent<SdkRewarded>();
    auto* adverts = go->AddComponent<SdkAdverts>();
    go->SetActive(true);
    if (single) {
      m = MakeManager<zindle::SingleAdsManager>([adverts](zindle::SingleAdsManager& mm) { mm.Adverts = adverts; });
    } else {
      m = MakeManager<zindle::PriorityAdsManager>([adverts](zindle::PriorityAdsManager& mm) { mm.FirstPriority = {adverts}; });
    }
    Listen(m);
    ads = zindle::AGame::Service<zindle::IAds>();
    ASSERT_EQ(ads, static_cast<zindle::IAds*>(m));
  }
  // Steps until the service has told something, and answers the frame it did; 0 when it never did.
  std::uint64_t FrameOfNextSignal(int maxFrames = 80) {
    for (int k = 0; k < maxFrames; ++k) {
      Frame();
      if (!heard.empty()) return player->FrameCount();
    }
    return 0;
  }
  // The frame in which the SDK delivered its latest event.
  std::uint64_t SdkFrame() {
    return Sdk().Delivered().empty() ? 0 : static_cast<std::uint64_t>(deliveredAt.back());
  }
  void TrackSdk() {
    auto mark = [this] { deliveredAt.push_back(static_cast<int>(player->FrameCount())); };
    Sdk().RewardedVideo().AvailabilityChanged.Connect(this, [mark](bool) { mark(); });
    Sdk().RewardedVideo().Closed.Connect(this, mark);
    Sdk().Interstitial().Ready.Connect(this, mark);
    Sdk().Interstitial().Closed.Connect(this, mark);
  }

  zindle::AAdsManager* m = nullptr;
  zindle::IAds* ads = nullptr;
  std::vector<int> deliveredAt;
};

TEST_F(AdsStackTest, AVideoLoadsAfterTheSdkDelayAndIsAnnouncedOnTheFrameAfterItsCallback) {
  Build(kRewarded);
  TrackSdk();
  EXPECT_FALSE(ads->IsRewardedVideoReady());
  const std::uint64_t told = FrameOfNextSignal();
  EXPECT_EQ(SdkFrame(), 4u);
  EXPECT_EQ(told, 5u);
  EXPECT_EQ(Take(), Strings{"availability true"});
  EXPECT_TRUE(ads->IsRewardedVideoReady());
}

TEST_F(AdsStackTest, AWatchedVideoEndsWithItsIdCompletedOnALaterFrame) {
  Build();
  player->RunFrames(5);
  Take();
  Client client{"continue"};
  ASSERT_TRUE(ads->ShowRewardedVideoIfReady(client.id));
  client.Watch(*ads);
  // A second request while the video plays is refused at once.
  Client other{"gift"};
  EXPECT_FALSE(ads->ShowRewardedVideoIfReady(other.id));
  player->RunFrames(13);  // three seconds of video, then the service's step
  ASSERT_TRUE(client.outcome.has_value());
  EXPECT_TRUE(*client.outcome);
  EXPECT_EQ(Sdk().RewardCount(), 1);
  const Strings got = Take();
  EXPECT_NE(std::find(got.begin(), got.end(), "result continue true"), got.end());
  // The next video loads by itself.
  player->RunFrames(5);
  EXPECT_TRUE(ads->IsRewardedVideoReady());
}

TEST_F(AdsStackTest, AVideoClosedEarlyIsCancelledAndRewardsNothing) {
  Build();
  player->RunFrames(5);
  Client client{"continue"};
  ASSERT_TRUE(ads->ShowRewardedVideoIfReady(client.id));
  client.Watch(*ads);
  player->RunFrames(3);
  ASSERT_TRUE(Sdk().CloseShowingAd());
  EXPECT_FALSE(client.outcome.has_value());
  player->RunFrames(1);  // the SDK reports the close
  EXPECT_FALSE(client.outcome.has_value());
  player->RunFrames(1);  // the service tells its listeners
  ASSERT_TRUE(client.outcome.has_value());
  EXPECT_FALSE(*client.outcome);
  player->RunFrames(20);
  EXPECT_EQ(Sdk().RewardCount(), 0);
}

TEST_F(AdsStackTest, ARewardReportedAfterTheCloseStillEndsTheClientsWait) {
  Build();
  player->RunFrames(5);
  Take();
  Sdk().ScriptNextShow(AdUnit::RewardedVideo, AdMediation::ShowOutcome::RewardAfterClose);
  Client client{"continue"};
  ASSERT_TRUE(ads->ShowRewardedVideoIfReady(client.id));
  client.Watch(*ads);
  player->RunFrames(13);
  ASSERT_TRUE(client.outcome.has_value());
  const Strings got = Take();
  // Both reports of the one frame reach every listener.
  EXPECT_NE(std::find(got.begin(), got.end(), "result continue false"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "result null true"), got.end());
}

TEST_F(AdsStackTest, AVideoThatIsNotLoadedIsRefusedAtOnceAndTheSdkKeepsTrying) {
  Sdk().SetRewardedRetryDelay(2.0);
  Sdk().FailNextLoad(AdUnit::RewardedVideo, 2);
  Build(kRewarded);
  EXPECT_FALSE(ads->ShowRewardedVideoIfReady("continue"));
  EXPECT_FALSE(m->HasPendingCallbacks());
  // Fails at 1 s and at 4 s; the third fetch fills at 7 s, told one frame later.
  EXPECT_EQ(FrameOfNextSignal(), 29u);
  EXPECT_EQ(Take(), Strings{"availability true"});
  EXPECT_TRUE(ads->ShowRewardedVideoIfReady("continue"));
}

// The single-system manager hands every request to its component, which loads again when it has
// nothing to show (the priority manager only ever asks a component that has one loaded).
TEST_F(AdsStackTest, AnInterstitialThatFailedToLoadIsLoadedAgainByTheNextRequest) {
  Sdk().FailNextLoad(AdUnit::Interstitial);
  Build(kInterstitial, true);
  player->RunFrames(6);  // the first load failed at 1 s; nothing tries again on its own
  EXPECT_FALSE(ads->IsInterstitialReady());
  EXPECT_EQ(Sdk().RequestCount(AdMediation::Request::Call::LoadInterstitial), 1);
  Take();

  EXPECT_FALSE(ads->ShowInterstitialIfReady("CompletedLevel"));
  EXPECT_EQ(Sdk().RequestCount(AdMediation::Request::Call::LoadInterstitial), 2);
  FrameOfNextSignal();
  EXPECT_EQ(Take(), Strings{"interstitial loaded true"});

  // The game stands still while it shows; the advert still closes, and is told the frame after.
  player->SetTimeScale(0.0f);
  ASSERT_TRUE(ads->ShowInterstitialIfReady("CompletedLevel"));
  TrackSdk();
  int closedAt = 0;
  ads->OnInterstitialClosedSignal().Connect(this, 5, [&] { closedAt = static_cast<int>(player->FrameCount()); });
  player->RunFrames(14);
  ASSERT_NE(closedAt, 0);
  ASSERT_FALSE(deliveredAt.empty());
  EXPECT_EQ(closedAt, deliveredAt.front() + 1);
}

TEST_F(AdsStackTest, WhileTheGameIsPausedTheResultWaitsForTheResume) {
  Build();
  player->RunFrames(5);
  Client client{"continue"};
  ASSERT_TRUE(ads->ShowRewardedVideoIfReady(client.id));
  client.Watch(*ads);
  player->SetApplicationPaused(true);
  EXPECT_TRUE(Sdk().IsPaused());
  player->RunFrames(30);
  EXPECT_FALSE(client.outcome.has_value());
  player->SetApplicationPaused(false);
  player->RunFrames(2);
  ASSERT_TRUE(client.outcome.has_value());
  EXPECT_TRUE(*client.outcome);
}

TEST_F(AdsStackTest, TheReloadResetStartsTheSdkAfresh) {
  Build();
  player->RunFrames(5);
  ASSERT_TRUE(Sdk().IsRewardedVideoAvailable());
  zindle::DomainReloadHandler::OnRuntimeLoad();
  EXPECT_FALSE(Sdk().IsInitialized(AdUnit::RewardedVideo));
  EXPECT_FALSE(Sdk().IsRewardedVideoAvailable());
  EXPECT_TRUE(Sdk().Requests().empty());
  EXPECT_EQ(Sdk().RewardedVideo().Closed.Count(), 0);
}

}  // namespace
}  // namespace ads_test
