// The mediated rewarded video: availability as the SDK reports it, one held video id per show,
// and exactly one result per show, (id, true) when the network rewarded it, whether the reward
// came before or shortly after the close, and (id, false) when the viewer left early or the show
// failed.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/services/ads/mediated/mediated_test_support.h"

namespace mediated_test {
namespace {

using zindle::MediatedRewardedVideoAds;

// Plays rewarded videos through the component and checks that each accepted show ends in one
// result. A show takes hold of a video id, which blocks further shows until the result releases
// it. A reward settles the video as completed and a failed show settles it as not completed, while
// a close without a reward first waits out a grace time in case the reward is late. Frames last a
// quarter of a second, so the default grace of one second spans four of them. The last fixture
// repeats the endings through the advert service, as a client would follow them.
class MediatedRewardedTest : public MediatedTest {
 public:
  MediatedRewardedVideoAds* Make(float grace = 1.0f) {
    MediatedRewardedVideoAds* r =
        Build(ads_test::kRewarded, [grace](Mediated& m) { m.rewarded->LateRewardGraceSeconds = grace; }).rewarded;
    Watch(r);
    return r;
  }
  // Steps until the SDK has a video and the component has said so.
  void AwaitVideo(MediatedRewardedVideoAds* r) {
    ASSERT_TRUE(player->RunUntil([r] { return r->IsLoaded(std::nullopt); }, 80));
    // Discards the availability report, so that later comparisons start from an empty record.
    TakeComponent();
  }
  // Steps until the component has reported a result; false when it never did.
  bool AwaitResult(int maxFrames = 80) {
    return player->RunUntil([this] {
      // The record is read here without being emptied, so the result is still there for the caller
      // to take.
      for (const std::string& e : component) {
        // Entries begin with the frame number, as in "4 loaded true", so the word is looked for
        // with a space before it.
        if (e.find(" result ") != std::string::npos) return true;
      }
      return false;
    }, maxFrames);
  }
  // The component's results only, without the frame stamps.
  Strings Results() {
    Strings out;
    // Taking empties the whole record, reports of other kinds included. A second call therefore
    // returns just the results that came in between, which is how the tests show that nothing more
    // was reported.
    for (const std::string& e : TakeComponentEvents()) {
      if (e.rfind("result ", 0) == 0) out.push_back(e);
    }
    return out;
  }
};

TEST_F(MediatedRewardedTest, AvailabilityChangesReachTheLoadedChangeSignalWithTheSdksAnswer) {
  MediatedRewardedVideoAds* r = Make();
  EXPECT_FALSE(r->IsLoaded(std::nullopt));
  player->RunFrames(4);  // the SDK's first fetch answers in frame 4
  EXPECT_EQ(TakeComponent(), Strings{"4 loaded true"});
  EXPECT_TRUE(r->IsLoaded(std::nullopt));

  ASSERT_TRUE(r->ShowIfReady("continue", std::nullopt));
  player->RunFrames(1);
  // The SDK has no further video to offer while this one plays, and the report says so.
  EXPECT_EQ(TakeComponentEvents(), Strings{"loaded false"});
  // The event's own value is not what is passed on: the SDK is asked.
  Sdk().RewardedVideo().AvailabilityChanged.Emit(true);
  EXPECT_EQ(TakeComponentEvents(), Strings{"loaded false"});
}

TEST_F(MediatedRewardedTest, NothingIsLoadedBeforeTheRewardedEventsAreSubscribed) {
  auto* go = engine::GameObject::Create("alone");
  // No advert system stands beside this component, so nothing subscribes it. The test initialises
  // the SDK itself, which gives an available video that the component must not yet admit to.
  auto* r = go->AddComponent<MediatedRewardedVideoAds>();
  Sdk().Init(kAppKey, {AdUnit::RewardedVideo});
  ASSERT_TRUE(player->RunUntil([] { return Sdk().IsRewardedVideoAvailable(); }, 40));
  EXPECT_FALSE(r->IsLoaded(std::nullopt));
  EXPECT_FALSE(r->ShowIfReady("continue", std::nullopt));
  EXPECT_EQ(Count(Call::ShowRewardedVideo), 0);

  r->DelayedInit();
  const int subscribed = Sdk().RewardedVideo().Rewarded.Count();
  // A repeated call must add no listener, because a doubled one would handle each reward twice.
  r->DelayedInit();
  EXPECT_EQ(Sdk().RewardedVideo().Rewarded.Count(), subscribed);
  EXPECT_TRUE(r->IsInitialized());
  EXPECT_TRUE(r->IsLoaded(std::nullopt));
}

TEST_F(MediatedRewardedTest, AShowIsRefusedWithNothingLoadedAndWhileAVideoIdIsHeld) {
  MediatedRewardedVideoAds* r = Make();
  EXPECT_FALSE(r->ShowIfReady("continue", std::nullopt));
  EXPECT_FALSE(r->WatchingVideoID().has_value());
  AwaitVideo(r);
  ASSERT_TRUE(r->ShowIfReady("continue", std::nullopt));
  EXPECT_EQ(r->WatchingVideoID(), std::optional<std::string>("continue"));
  // Refused because of the held id, before the SDK is asked: the number of show requests stays at
  // one and the first id is kept.
  EXPECT_FALSE(r->ShowIfReady("gift", std::nullopt));
  EXPECT_EQ(Count(Call::ShowRewardedVideo), 1);
  EXPECT_EQ(r->WatchingVideoID(), std::optional<std::string>("continue"));
}

TEST_F(MediatedRewardedTest, ATagNamesThePlacementAndNoTagShowsWithoutOne) {
  const struct {
    std::optional<std::string> tag;
    std::optional<std::string> placement;
  } cases[] = {{std::nullopt, std::nullopt}, {"Level_End", "Level_End"}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag.value_or("no tag"));
    TearDown();
    SetUp();
    MediatedRewardedVideoAds* r = Make();
    AwaitVideo(r);
    ASSERT_TRUE(r->ShowIfReady("continue", c.tag));
    ASSERT_EQ(Count(Call::ShowRewardedVideo), 1);
    // The placement is compared as an optional, so a missing tag has to arrive as a missing
    // placement.
    EXPECT_EQ(Sdk().Requests().back().placement, c.placement);
  }
}

TEST_F(MediatedRewardedTest, AWatchedVideoReportsItsIdCompletedOnceAtTheReward) {
  MediatedRewardedVideoAds* r = Make();
  AwaitVideo(r);
  ASSERT_TRUE(r->ShowIfReady("continue", std::nullopt));
  ASSERT_TRUE(AwaitResult());
  EXPECT_EQ(Sdk().RewardCount(), 1);
  EXPECT_FALSE(r->WatchingVideoID().has_value());
  // Five seconds more, enough for the close and a full grace time to pass, so a second result
  // after the reward would be seen.
  player->RunFrames(20);
  EXPECT_EQ(Results(), Strings{"result continue true"});
}

TEST_F(MediatedRewardedTest, AVideoClosedWithoutARewardIsCancelledOnceTheGraceTimeHasPassed) {
  MediatedRewardedVideoAds* r = Make();
  AwaitVideo(r);
  ASSERT_TRUE(r->ShowIfReady("continue", std::nullopt));
  // Lets the video get under way, then closes it before its reward is due.
  player->RunFrames(2);
  ASSERT_TRUE(Sdk().CloseShowingAd());
  player->RunFrames(1);  // the SDK reports the close
  EXPECT_TRUE(r->IsAwaitingLateReward());
  EXPECT_TRUE(Results().empty());
  // Still held: no other video starts over the one that may yet be rewarded.
  EXPECT_FALSE(r->ShowIfReady("gift", std::nullopt));
  // The close was reported one frame earlier. Three more frames make 0.75 seconds, still inside
  // the grace time, and the fourth completes the second.
  player->RunFrames(3);
  EXPECT_TRUE(Results().empty());
  player->RunFrames(1);  // one second of real time after the close
  EXPECT_EQ(Results(), Strings{"result continue false"});
  EXPECT_FALSE(r->IsAwaitingLateReward());
  EXPECT_FALSE(r->WatchingVideoID().has_value());
  player->RunFrames(20);
  EXPECT_TRUE(Results().empty());
  EXPECT_EQ(Sdk().RewardCount(), 0);
}

TEST_F(MediatedRewardedTest, ARewardArrivingAfterTheCloseStillReportsTheVideoCompletedOnce) {
  MediatedRewardedVideoAds* r = Make();
  AwaitVideo(r);
  // The script applies to the next show, so it has to be set before the show is asked for.
  Sdk().ScriptNextShow(AdUnit::RewardedVideo, Outcome::RewardAfterClose);
  ASSERT_TRUE(r->ShowIfReady("continue", std::nullopt));
  ASSERT_TRUE(AwaitResult());
  player->RunFrames(20);
  EXPECT_EQ(Results(), Strings{"result continue true"});
  EXPECT_EQ(Sdk().RewardCount(), 1);
}

TEST_F(MediatedRewardedTest, ARewardSomeFramesAfterTheCloseButWithinTheGraceTimeStillCounts) {
  MediatedRewardedVideoAds* r = Make();
  AwaitVideo(r);
  ASSERT_TRUE(r->ShowIfReady("continue", std::nullopt));
  player->RunFrames(2);
  ASSERT_TRUE(Sdk().CloseShowingAd());
  // The first of these frames reports the close and the other two bring the wait to half a second,
  // so the reward below is in time.
  player->RunFrames(3);
  ASSERT_TRUE(r->IsAwaitingLateReward());
  Sdk().RewardedVideo().Rewarded.Emit(engine::AdPlacement{"DefaultRewardedVideo", "Reward", 1});
  // The result is there without another frame: the reward settles the video directly in the SDK's
  // event.
  EXPECT_EQ(Results(), Strings{"result continue true"});
  player->RunFrames(20);
  // The reward must also have ended the wait; if it ran on, a second result of false would follow
  // here.
  EXPECT_TRUE(Results().empty());
}

TEST_F(MediatedRewardedTest, ARewardAfterTheGraceTimeNoLongerKnowsItsVideo) {
  MediatedRewardedVideoAds* r = Make();
  AwaitVideo(r);
  ASSERT_TRUE(r->ShowIfReady("continue", std::nullopt));
  player->RunFrames(2);
  ASSERT_TRUE(Sdk().CloseShowingAd());
  // The close is reported in the first frame and nine more add 2.25 seconds, well past the grace
  // time.
  player->RunFrames(10);
  Sdk().RewardedVideo().Rewarded.Emit(engine::AdPlacement{"DefaultRewardedVideo", "Reward", 1});
  // The id was released with the first result. The late reward is still passed on as completed,
  // but with no id to attach it to.
  EXPECT_EQ(Results(), (Strings{"result continue false", "result null true"}));
}

TEST_F(MediatedRewardedTest, WithoutAGraceTimeTheCloseSettlesTheVideoAtOnce) {
  MediatedRewardedVideoAds* r = Make(0.0f);
  AwaitVideo(r);
  ASSERT_TRUE(r->ShowIfReady("continue", std::nullopt));
  player->RunFrames(2);
  ASSERT_TRUE(Sdk().CloseShowingAd());
  // With a grace of zero the result comes in the same frame as the SDK's close.
  player->RunFrames(1);
  EXPECT_EQ(Results(), Strings{"result continue false"});
  EXPECT_FALSE(r->WatchingVideoID().has_value());
}

TEST_F(MediatedRewardedTest, AShowThatFailsReportsTheVideoNotCompletedAndReleasesItsId) {
  MediatedRewardedVideoAds* r = Make();
  AwaitVideo(r);
  Sdk().ScriptNextShow(AdUnit::RewardedVideo, Outcome::FailToShow);
  ASSERT_TRUE(r->ShowIfReady("continue", std::nullopt));
  player->RunFrames(1);
  EXPECT_EQ(Results(), Strings{"result continue false"});
  EXPECT_FALSE(r->WatchingVideoID().has_value());
  // The SDK fetches the next one, and it can be shown.
  AwaitVideo(r);
  EXPECT_TRUE(r->ShowIfReady("gift", std::nullopt));
}

TEST_F(MediatedRewardedTest, SwitchedOffWhileWaitingForALateRewardTheVideoIsSettledAtOnce) {
  MediatedRewardedVideoAds* r = Make();
  AwaitVideo(r);
  ASSERT_TRUE(r->ShowIfReady("continue", std::nullopt));
  player->RunFrames(2);
  ASSERT_TRUE(Sdk().CloseShowingAd());
  player->RunFrames(1);
  ASSERT_TRUE(r->IsAwaitingLateReward());
  // Switching off ends the wait and reports the result from within this call. If the id stayed
  // held instead, the show after switching on again would be refused.
  r->SetEnabled(false);
  EXPECT_EQ(Results(), Strings{"result continue false"});
  EXPECT_FALSE(r->WatchingVideoID().has_value());
  r->SetEnabled(true);
  AwaitVideo(r);
  EXPECT_TRUE(r->ShowIfReady("gift", std::nullopt));
}

TEST_F(MediatedRewardedTest, ADestroyedVideoDropsItsListenersAndNoLongerHearsTheSdk) {
  MediatedRewardedVideoAds* r = Make();
  AwaitVideo(r);
  ASSERT_TRUE(r->ShowIfReady("continue", std::nullopt));
  // Destroyed at once, while its video is playing and its id is held. All four subscriptions must
  // go, because the SDK will still raise the events of that video.
  engine::DestroyImmediate(r->GetGameObject());
  EXPECT_EQ(Sdk().RewardedVideo().Rewarded.Count(), 0);
  EXPECT_EQ(Sdk().RewardedVideo().Closed.Count(), 0);
  EXPECT_EQ(Sdk().RewardedVideo().ShowFailed.Count(), 0);
  EXPECT_EQ(Sdk().RewardedVideo().AvailabilityChanged.Count(), 0);
  // The video it started still plays out in the SDK.
  player->RunFrames(20);
  // The held video gets no result once its component is gone.
  EXPECT_TRUE(TakeComponent().empty());
}

// Through the advert service, as a video button follows its own video.
class MediatedRewardedServiceTest : public MediatedRewardedTest {
 public:
  struct Client {
    std::string id;
    std::optional<bool> outcome;
    std::uint64_t frame = 0;
  };
  void Follow(zindle::IAds& ads, Client& c) {
    // The client's address identifies the connection, so it can be removed without touching other
    // listeners. The client and the service are captured by reference and must outlive the
    // connection.
    ads.OnRewardedVideoResultSignal().Connect(&c, [this, &c, &ads](const std::optional<std::string>& id, bool done) {
      // Results for other videos are passed over, and so is one without an id.
      if (id != c.id) return;
      c.outcome = done;
      c.frame = player->FrameCount();
      // Disconnecting from inside the handler makes the client take one result for its show. It
      // comes last, after the outcome and the frame have been stored.
      ads.OnRewardedVideoResultSignal().DisconnectAll(&c);
    });
  }
};

TEST_F(MediatedRewardedServiceTest, EachEndingOfAVideoReachesItsClientOnTheFrameAfterTheComponentReportedIt) {
  const struct {
    const char* name;
    Outcome outcome;
    bool closeEarly;
    bool completed;
  } cases[] = {
      {"watched", Outcome::Complete, false, true},
      {"rewarded after the close", Outcome::RewardAfterClose, false, true},
      {"closed early", Outcome::Complete, true, false},
      {"failed to show", Outcome::FailToShow, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Mediated m = Build(ads_test::kRewarded);
    Watch(m.rewarded);
    auto* ads = Serve(m);
    ASSERT_TRUE(player->RunUntil([&] { return ads->IsRewardedVideoReady(); }, 40));
    player->RunFrames(1);
    Sdk().ScriptNextShow(AdUnit::RewardedVideo, c.outcome);
    Client client{"continue", std::nullopt, 0};
    ASSERT_TRUE(ads->ShowRewardedVideoIfReady(client.id));
    // Following after the show is early enough, since even a failed show is reported in a later
    // frame.
    Follow(*ads, client);
    if (c.closeEarly) {
      player->RunFrames(2);
      ASSERT_TRUE(Sdk().CloseShowingAd());
    }
    ASSERT_TRUE(AwaitResult());
    std::string reported;
    // Keeps the component's own entry with its frame stamp, to be compared with what the client
    // noted.
    for (const std::string& e : component) {
      if (e.find(" result ") != std::string::npos) reported = e;
    }
    player->RunFrames(1);
    ASSERT_TRUE(client.outcome.has_value());
    EXPECT_EQ(*client.outcome, c.completed);
    // The service passes a result on one frame later. A client that heard it in frame 11 must
    // match a component entry starting with 10.
    EXPECT_EQ(std::to_string(client.frame - 1) + " result continue " + (c.completed ? "true" : "false"), reported);
    // Leaves time for a duplicate to come through before the service's results are counted.
    player->RunFrames(20);
    Strings results;
    for (const std::string& e : Take()) {
      if (e.rfind("result ", 0) == 0) results.push_back(e);
    }
    EXPECT_EQ(results, Strings{std::string("result continue ") + (c.completed ? "true" : "false")});
  }
}

}  // namespace
}  // namespace mediated_test
