#include "services/analytics/base_analytics_manager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "gameplay/analytics/i_analytics.h"
#include "gameplay/events/event_goal_scored.h"
#include "platform/engine/game_object.h"
#include "platform/sdk/analytics.h"
#include "services/analytics/engagement_time_tracker.h"
#include "services/analytics/multi_analytics_manager.h"
#include "services/analytics/offer_used_tracking.h"
#include "services/analytics/sdk_analytics_implementation.h"
#include "tests/support/loaded_save_data.h"

namespace {

using zindle::AnalyticsParameter;
using zindle::AnalyticsParameters;
using Strings = std::vector<std::string>;

// A back end that writes each call as one line, tagged with its name.
class RecordingAnalytics : public zindle::AAnalyticsImplementation {
 public:
  std::string tag = "r";
  // Has to be set before the first call, because Put writes through it without a check. Recorder
  // does this.
  Strings* out = nullptr;
  void LogEvent(const std::string& e) override { Put(e); }
  // The words int and long in the line show which overload was picked, which the value alone would
  // not: 1 and 2 look alike in either width. Doubles are written bare and strings in quotes.
  void LogEvent(const std::string& e, const std::string& p, int v) override { Put(fmt::format("{} {}=int {}", e, p, v)); }
  void LogEvent(const std::string& e, const std::string& p, std::int64_t v) override {
    Put(fmt::format("{} {}=long {}", e, p, v));
  }
  void LogEvent(const std::string& e, const std::string& p, double v) override { Put(fmt::format("{} {}={}", e, p, v)); }
  void LogEvent(const std::string& e, const std::string& p, const std::string& v) override {
    Put(fmt::format("{} {}='{}'", e, p, v));
  }
  void LogEvent(const std::string& e, const AnalyticsParameters& ps) override {
    std::string line = e;
    // Only names are written, not values, and a missing entry becomes "null", so {p=1, nullopt}
    // under event f reads "f p null".
    for (const auto& p : ps) line += p ? " " + p->ParameterName : " null";
    Put(line);
  }
  void SetUserProperty(const std::string& n, const std::string& v) override { Put("property " + n + "=" + v); }
  void SetCurrentScreen(const std::string& n, const std::string& c) override { Put("screen " + n + "/" + c); }

 private:
  void Put(const std::string& line) { out->push_back(tag + ": " + line); }
};

// A component that is no analytics back end, for the case where the manager is given an unusable
// implementation.
class PlainComponent : public engine::Behaviour {};

class AnalyticsServiceTest : public test_support::LoadedSaveDataTest {
 protected:
  void SetUp() override {
    test_support::LoadedSaveDataTest::SetUp();
    engine::Analytics::ResetShared();
  }
  void TearDown() override {
    test_support::LoadedSaveDataTest::TearDown();
    // Comes after the base teardown so that lines written while the game is taken down are dropped
    // as well.
    engine::Analytics::ResetShared();
  }

  RecordingAnalytics* Recorder(engine::GameObject* go, const std::string& tag) {
    auto* r = go->AddComponent<RecordingAnalytics>();
    r->tag = tag;
    r->out = &heard;
    return r;
  }
  zindle::BaseAnalyticsManager* Manager(engine::Component* implementation, bool asAnalytics = false) {
    auto* go = engine::GameObject::Create("analytics");
    // The object stays inactive while the fields are filled in, so that the manager starts with
    // its implementation and registration flag already in place.
    go->SetActive(false);
    auto* m = go->AddComponent<zindle::BaseAnalyticsManager>();
    m->MoveUnderGlobalManager = false;
    m->Implementation = implementation;
    m->RegisterImplementationAsAnalytics = asAnalytics;
    go->SetActive(true);
    return m;
  }

  Strings heard;
};

TEST_F(AnalyticsServiceTest, TheManagerForwardsEveryFormUnchangedAndRemembersTheScreenWithoutSendingIt) {
  auto* m = Manager(Recorder(engine::GameObject::Create("impl"), "r"));
  m->LogEvent("a");
  m->LogEvent("b", "i", 1);
  m->LogEvent("c", "l", std::int64_t{2});
  m->LogEvent("d", "x", 0.5);
  m->LogEvent("e", "s", std::string("t"));
  m->LogEvent("f", AnalyticsParameters{m->Param("p", 1), std::nullopt});
  m->SetUserProperty("k", "v");
  m->SetCurrentScreen("Main", "MainScreen");
  // Eight calls give seven lines: the screen call is only stored, for the two getters checked
  // below.
  EXPECT_EQ(heard, (Strings{"r: a", "r: b i=int 1", "r: c l=long 2", "r: d x=0.5", "r: e s='t'", "r: f p null",
                            "r: property k=v"}));
  EXPECT_EQ(m->LastScreenName(), "Main");
  EXPECT_EQ(m->LastScreenClass(), "MainScreen");
}

TEST_F(AnalyticsServiceTest, WithoutABackEndNothingIsSentAndNoSinkIsRegisteredUnlessAsked) {
  auto* plain = engine::GameObject::Create("plain")->AddComponent<PlainComponent>();
  // Registration is asked for, but the component cannot serve as a sink, so the service stays
  // empty and the event is dropped without an error.
  auto* m = Manager(plain, true);
  m->LogEvent("lost");
  EXPECT_EQ(zindle::AGame::Service<zindle::IAnalytics>(), nullptr);

  auto* recorder = Recorder(engine::GameObject::Create("impl"), "r");
  // The opposite case: a usable back end, but no request to register it.
  auto* quiet = Manager(recorder, false);
  (void)quiet;
  EXPECT_EQ(zindle::AGame::Service<zindle::IAnalytics>(), nullptr);
}

TEST_F(AnalyticsServiceTest, AskedToTheBackEndServesTheSinkUntilTheManagerGoes) {
  auto* recorder = Recorder(engine::GameObject::Create("impl"), "r");
  auto* m = Manager(recorder, true);
  zindle::IAnalytics* sink = zindle::AGame::Service<zindle::IAnalytics>();
  // The registered sink is the back end itself and not the manager, so calls made through the
  // service do not pass through the manager.
  ASSERT_EQ(sink, static_cast<zindle::IAnalytics*>(recorder));
  sink->SetUserProperty("max_interstitial_tokens", "15");
  EXPECT_EQ(heard, (Strings{"r: property max_interstitial_tokens=15"}));
  // Only the manager's object is destroyed. The recorder lives on another one, so the service is
  // emptied by the manager's going, not by the back end's.
  engine::DestroyImmediate(m->GetGameObject());
  EXPECT_EQ(zindle::AGame::Service<zindle::IAnalytics>(), nullptr);
}

TEST_F(AnalyticsServiceTest, TheFanOutCallsItsBackEndsInArrayOrder) {
  auto* go = engine::GameObject::Create("impl");
  auto* multi = go->AddComponent<zindle::MultiAnalyticsManager>();
  // The tags are in reverse so that the expected order can only come from the array. Each call
  // visits both back ends before the next call starts.
  multi->Implementations = {Recorder(go, "second"), Recorder(go, "first")};
  multi->LogEvent("e", "n", 3);
  multi->SetUserProperty("k", "v");
  EXPECT_EQ(heard, (Strings{"second: e n=int 3", "first: e n=int 3", "second: property k=v", "first: property k=v"}));
  multi->Implementations.clear();
  multi->LogEvent("none");
  // The four lines from before are still there; an empty array adds none.
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(AnalyticsServiceTest, TheSdkBackEndDropsMissingEntriesAndValuesAndSendsIntegersAs64Bit) {
  auto* sdk = engine::GameObject::Create("impl")->AddComponent<zindle::SdkAnalyticsImplementation>();
  // Two kinds of gap are covered: an entry that is missing, and an entry whose string value is
  // missing. Neither leaves a key in the JSON. 5000000000 is above the 32-bit limit of 2147483647,
  // so it would come out changed if it were narrowed.
  sdk->LogEvent("list", AnalyticsParameters{AnalyticsParameter("i", std::int32_t{7}), std::nullopt,
                                           AnalyticsParameter("gone", std::optional<std::string>{}),
                                           AnalyticsParameter("l", std::int64_t{5000000000}),
                                           AnalyticsParameter("s", "x"), AnalyticsParameter("d", 1.5)});
  sdk->LogEvent("one", "n", 4);
  ASSERT_EQ(engine::Analytics::Shared().Lines().size(), 2u);
  const std::string& list = engine::Analytics::Shared().Lines()[0];
  // Matches the params object only, with its keys in the order given; the other fields of the line
  // are not compared.
  EXPECT_NE(list.find(R"("params":{"i":7,"l":5000000000,"s":"x","d":1.5})"), std::string::npos) << list;
  EXPECT_NE(engine::Analytics::Shared().Lines()[1].find(R"("params":{"n":4})"), std::string::npos);
  // Both events above were already recorded at this point, so logging does not wait for
  // initialization.
  EXPECT_FALSE(sdk->Initialized());
  Frame();
  Frame();
  EXPECT_TRUE(sdk->Initialized()) << "the dependency check answered in a later frame";
}

TEST_F(AnalyticsServiceTest, TimeInGameIsLeftOutForAnUntrackedPlayerAndCarriesTheTotalOtherwise) {
  auto* m = Manager(Recorder(engine::GameObject::Create("impl"), "r"));
  EXPECT_FALSE(m->ParamTimeInGame()) << "no tracker";
  engine::GameObject::Create("engagement")->AddComponent<zindle::EngagementTimeTracker>();
  Load();
  Advance(4.0);
  const auto param = m->ParamTimeInGame();
  ASSERT_TRUE(param);
  EXPECT_EQ(param->ParameterName, "timeInGame");
  // The type is checked first because std::get throws when the variant holds another alternative.
  EXPECT_TRUE(std::holds_alternative<std::int64_t>(param->GetValue()));
  // Time is carried in whole seconds, so the bound is one below the 4 seconds advanced.
  EXPECT_GE(std::get<std::int64_t>(param->GetValue()), 3);
}

TEST_F(AnalyticsServiceTest, DestroyRunsTheRecordedRemovalsAfterWhichNothingReachesTheListeners) {
  Load();
  auto* m = Manager(Recorder(engine::GameObject::Create("impl"), "r"));
  engine::Signal<int> signal;
  int signalled = 0;
  int goals = 0;
  m->RegisterSignalListener(signal, [&](int v) { signalled += v; });
  m->RegisterEventHandler<zindle::EventGoalScored>(
      zindle::EventHandler<zindle::EventGoalScored>(m, 1, [&](zindle::EventGoalScored&) { ++goals; }),
      zindle::HandlerPriority::Normal);
  // Each registration records its own removal, one for the signal and one for the event handler;
  // destroying the manager runs both.
  EXPECT_EQ(m->RecordedRemovalCount(), 2u);
  signal.Emit(2);
  zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventGoalScored(0, nullptr));
  engine::DestroyImmediate(m->GetGameObject());
  signal.Emit(5);
  zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventGoalScored(0, nullptr));
  // Only the first Emit counts: 2, where a listener left behind would make it 7.
  EXPECT_EQ(signalled, 2);
  EXPECT_EQ(goals, 1);
}

// Exposes the signal that the tracker listens to. The tracker is given no reference to it and only
// shares its game object.
class FakeOfferConsumer : public engine::Behaviour, public zindle::IOfferConsumer {
 public:
  OfferConsumedSignal consumed;
  OfferConsumedSignal& OnOfferConsumed() override { return consumed; }
};

TEST_F(AnalyticsServiceTest, AConsumedOfferIsReportedThroughTheSinkWhenThereIsOne) {
  auto* go = engine::GameObject::Create("offers");
  go->SetActive(false);
  auto* consumer = go->AddComponent<FakeOfferConsumer>();
  go->AddComponent<zindle::OfferUsedTracking>();
  go->SetActive(true);
  // No sink is registered yet, so this offer is lost and is not kept for later. The same tracker
  // reports the second one, which shows that it looks the sink up when an offer arrives and not at
  // its start.
  consumer->consumed.Emit(consumer, zindle::OfferConsumedArgs{"starter"});
  EXPECT_TRUE(heard.empty());
  Manager(Recorder(engine::GameObject::Create("impl"), "r"), true);
  consumer->consumed.Emit(consumer, zindle::OfferConsumedArgs{"starter"});
  EXPECT_EQ(heard, (Strings{"r: OfferConsumed offer='starter'"}));
}

}  // namespace
