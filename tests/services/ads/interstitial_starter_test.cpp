/*
 * Tests the trade between interstitials and skip tokens, and the standstill around a shown advert.
 * Level and restart events make the starter weigh the level, readiness and tokens held; while an
 * advert is up, time stands still under an overlay, until a close, a timeout or a resume ends the
 * wait. InterstitialStarterTest drives this over fakes and emits the closes by hand, while
 * MediatedRulesTest goes through the mediation SDK, where loads and failures arrive in their own
 * time. Load has to run before a test touches the save data.
 */
#include "services/ads/interstitial_starter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "gameplay/analytics/i_analytics.h"
#include "gameplay/events/event_interstitial_shown.h"
#include "gameplay/save/save_data.h"
#include "services/ads/ad_remover.h"
#include "services/ads/interstitial_config.h"
#include "services/ads/mediated/mediated_banner_ads.h"
#include "services/ads/mediated/mediated_interstitial_ads.h"
#include "tests/services/ads/ad_rules_test_support.h"

namespace {

using zindle::InterstitialConfig;
using zindle::InterstitialStarter;
using zindle::SaveData;

class InterstitialStarterTest : public ad_rules_test::AdRulesTest {
 protected:
  void SetUp() override {
    AdRulesTest::SetUp();
    // Just the two kinds used here; the banner and popup pointers in net stay null.
    net = ads_test::MakeSystem("net", ads_test::kInterstitial | ads_test::kRewarded);
    ads = Serve(net.adverts);
    auto* go = engine::GameObject::Create("Interstitials");
    starter = go->AddComponent<InterstitialStarter>();
    remover = engine::GameObject::Create("AdRemover")->AddComponent<zindle::AdRemover>();
    remover->AdsManager = ads;
    // Collects the context of each interstitial that counts as shown; a refused one leaves no
    // entry.
    zindle::ZindleGame::EventAggregator()->Register<zindle::EventInterstitialShown>(
        zindle::EventHandler<zindle::EventInterstitialShown>(
            this, 1, [this](zindle::EventInterstitialShown& e) { shownEvents.push_back(e.Context); }));
  }

  // Loads the save data with these tokens held, at that level, with an interstitial ready.
  void Ready(int tokens, int level = 4) {
    // Has to come first, because the tokens are written into the save data it brings in. The
    // default level of 4 is exactly the built-in requirement.
    Load();
    SaveData::AppData()->SetInterstitalSkipTokens(tokens);
    SetLevel(level);
    net.interstitial->loaded = true;
  }
  // Sends whatever level the variable holds, so the level must be set beforehand.
  void Complete() { zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventLevelCompleted(levelIndex->Value())); }
  void Restart() { zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventLevelRestarted()); }
  void Goal() { zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventGoalScored(0, nullptr)); }
  int Tokens() const { return SaveData::AppData()->InterstitalSkipTokens(); }
  // The network closes the advert; the service passes it on in its next step.
  void CloseAdvert() {
    net.interstitial->closed.Emit();
    Frame();
  }

  ads_test::System net;
  zindle::SingleAdsManager* ads = nullptr;
  InterstitialStarter* starter = nullptr;
  zindle::AdRemover* remover = nullptr;
  std::vector<std::string> shownEvents;
};

// Held tokens and level go in; whether the advert showed and two balances come out. The built-in
// numbers behind the rows are 10 to skip, 5 for an interstitial seen, 5 for a completed level and
// a cap of 15.
struct TokenCase {
  const char* name;
  const char* config;  // the remote value; null for none
  int held;
  int level;
  bool shown;
  // 14 held less the 10 spent leaves 4; 9 held plus 5 for seeing the advert makes 14.
  int tokensAfterTry;    // before this completion's own grant
  // The balance above plus 5, held to the cap: 4 + 5 = 9, but 14 + 5 = 19 becomes 15.
  int tokensAfterEvent;  // after it
};

TEST_F(InterstitialStarterTest, TheTokenTableAcrossACompletedLevel) {
  // Any balance would cover a skip cost of 0, so zero has to mean no skipping at all: the 14 are
  // not spent, and 14 + 5 is capped at 15.
  const TokenCase cases[] = {
      {"14 held: skipped, 10 spent", nullptr, 14, 4, false, 4, 9},
      {"9 held: shown, 5 for seeing it, capped at 15 by the completion", nullptr, 9, 4, true, 14, 15},
      {"no skip cost: always shown", R"({"skip_cost_tokens":0})", 14, 4, true, 15, 15},
      {"below the level requirement: not tried, still earned", nullptr, 9, 3, false, 9, 14},
      {"the remote minimum moves the requirement", R"({"min_lvl_index":6})", 0, 5, false, 0, 5},
      {"a remote minimum of 0 keeps level 4", R"({"min_lvl_index":0})", 0, 4, true, 5, 10},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so each row takes that world down and builds its
    // own, and no balance or shown count carries over. The last world is left to the framework's
    // TearDown.
    TearDown();
    SetUp();
    // Placed before Ready, whose Load lets the starter take the value.
    if (c.config != nullptr) remote.values[InterstitialStarter::kRemoteKey] = c.config;
    Ready(c.held, c.level);
    // The two halves of a completion are called separately, since the event would run both and
    // leave no moment to read the balance in between.
    starter->TryShowInterstitial(InterstitialStarter::kCompletedLevel);
    EXPECT_EQ(starter->InterstitialsShown(), c.shown ? 1 : 0);
    EXPECT_EQ(Tokens(), c.tokensAfterTry);
    if (c.shown) CloseAdvert();
    starter->GrantTokens(starter->Config().SkipTokensPerLevelCompletion);
    EXPECT_EQ(Tokens(), c.tokensAfterEvent);
  }
}

TEST_F(InterstitialStarterTest, ACompletionTriesFirstAndEarnsAfterwardsARestartOnlyTries) {
  Ready(9);
  // 9 is under the cost of 10, so the advert shows: 9 + 5 = 14, and the completion's 5 brings it
  // to the cap of 15. Granting first would have made 14, enough to skip the advert.
  Complete();
  EXPECT_EQ(shownEvents, (std::vector<std::string>{"CompletedLevel"}));
  EXPECT_EQ(Tokens(), 15);
  CloseAdvert();
  // 15 - 10 = 5, and a restart grants nothing. The restart after it finds 5, too few to skip, so
  // its advert shows and leaves 5 + 5 = 10.
  Restart();
  EXPECT_EQ(Tokens(), 5) << "15 held skip the restart's interstitial";
  EXPECT_EQ(starter->InterstitialsShown(), 1);
  Restart();
  EXPECT_EQ(shownEvents, (std::vector<std::string>{"CompletedLevel", "RestartedLevel"}));
  EXPECT_EQ(Tokens(), 10);
}

TEST_F(InterstitialStarterTest, GoalsAndCompletedRewardedVideosEarnTokensAndNothingEarnsPastTheCap) {
  Ready(0);
  Goal();
  Goal();
  EXPECT_EQ(Tokens(), 2);
  // The service passes a result on in its next step, so each Emit needs a Frame before the balance
  // is read.
  net.rewarded->result.Emit(std::string("video"), false);
  Frame();
  EXPECT_EQ(Tokens(), 2) << "a cancelled video earns nothing";
  net.rewarded->result.Emit(std::string("video"), true);
  Frame();
  // 2 + 10 for the completed video, still under the cap.
  EXPECT_EQ(Tokens(), 12);
  starter->GrantTokens(100);
  EXPECT_EQ(Tokens(), 15);
  starter->GrantTokens(0);
  // A negative grant is ignored, not subtracted.
  starter->GrantTokens(-5);
  EXPECT_EQ(Tokens(), 15);
}

TEST_F(InterstitialStarterTest, AGrantOfZeroFromTheRemoteChangesNothing) {
  // Zero is accepted and switches the goal's grant off, whereas a negative number gets the whole
  // value refused.
  remote.values[InterstitialStarter::kRemoteKey] = R"({"tokens_per_goal":0})";
  Ready(3);
  Goal();
  EXPECT_EQ(Tokens(), 3);
}

TEST_F(InterstitialStarterTest, TheGameStandsStillBehindTheOverlayFromTheShowUntilTheClose) {
  Ready(0);
  Complete();
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_EQ(Overlay(), 1);
  EXPECT_TRUE(starter->IsWaitingForClose());
  // Shorter than the wait for an advert to open, so the timeout has not yet stepped in.
  Advance(2.0);
  EXPECT_EQ(TimeScale(), 0.0f) << "still up";
  net.interstitial->closed.Emit();
  EXPECT_EQ(TimeScale(), 0.0f) << "the close reaches the game in the service's next step";
  Frame();
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(Overlay(), 0);
  EXPECT_FALSE(starter->IsWaitingForClose());
}

TEST_F(InterstitialStarterTest, ARefusedShowRestoresAtOnceAndSpendsNothing) {
  Ready(9);
  // The advert still reports itself as loaded, so the starter gets as far as asking. The 9 held
  // are too few to skip, which would otherwise end the attempt earlier.
  net.interstitial->showAnswer = false;
  Complete();
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(Overlay(), 0);
  EXPECT_EQ(starter->InterstitialsShown(), 0);
  EXPECT_EQ(Tokens(), 14) << "only the completion's grant";
  EXPECT_TRUE(shownEvents.empty());
  // A stray close later changes nothing.
  zindle::LoadingOverlay::Show();
  CloseAdvert();
  // This overlay was raised by the test just above. Had the close been taken for the refused
  // advert's, the starter would have lowered it and left 0.
  EXPECT_EQ(Overlay(), 1);
  zindle::LoadingOverlay::Hide();
}

TEST_F(InterstitialStarterTest, NothingIsTriedWhileNoInterstitialIsReady) {
  Ready(0);
  net.interstitial->loaded = false;
  Complete();
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(Overlay(), 0);
  // The completion's 5 alone; an advert seen would have made it 10.
  EXPECT_EQ(Tokens(), 5);
}

TEST_F(InterstitialStarterTest, WhenNoAdvertOpensTheGameGoesOnAfterAFewSecondsOfRealTime) {
  Ready(0);
  Complete();
  ASSERT_EQ(TimeScale(), 0.0f);
  // The network never opens the advert nor closes it.
  Advance(InterstitialStarter::kOpenTimeoutSeconds - 1.0);
  EXPECT_EQ(TimeScale(), 0.0f);
  // Together the two waits end half a second past the timeout. It has to run on real time, because
  // game time does not move while the time scale is 0.
  Advance(1.5);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(Overlay(), 0);
  EXPECT_EQ(logs.Count(engine::LogType::Warning, "[InterstitialStarter] no interstitial opened"), 1);
  CloseAdvert();
  EXPECT_EQ(Overlay(), 0) << "a late close is not counted twice";
}

TEST_F(InterstitialStarterTest, AResumeWhileWaitingForTheCloseLetsTheGameGoOn) {
  Ready(0);
  Complete();
  player->SetApplicationPaused(true);
  // Going into the pause restores nothing; the return from it ends the wait, with a warning
  // because no close had come.
  EXPECT_EQ(TimeScale(), 0.0f);
  player->SetApplicationPaused(false);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(Overlay(), 0);
  EXPECT_EQ(logs.Count(engine::LogType::Warning, "[InterstitialStarter] the application resumed"), 1);
}

TEST_F(InterstitialStarterTest, RemovedAdsBlockInterstitialsButNotRewardedVideos) {
  Ready(0);
  // One call sets two flags: the saved one, which lasts into the next run, and the service's,
  // which takes effect now.
  zindle::AdRemover::RemoveAds();
  EXPECT_TRUE(SaveData::AppData()->HasRemoveAds());
  EXPECT_TRUE(ads->HasRemoveAds());
  Complete();
  EXPECT_EQ(starter->InterstitialsShown(), 0);
  EXPECT_EQ(TimeScale(), 1.0f);
  net.rewarded->loaded = true;
  EXPECT_TRUE(ads->ShowRewardedVideoIfReady("video"));
}

TEST_F(InterstitialStarterTest, TheSavedRemovalIsAppliedAtStartAndTheSignalFiresOncePerRemoval) {
  Load();
  SaveData::AppData()->SetHasRemoveAds(true);
  // Saved at once, because the reset below drops the copy in memory and the second Load has to
  // find the flag in storage.
  SaveData::AppData()->SetDirty(zindle::DirtyFlag::Immediate);
  // The next run: the switch starts before the save data is in, and applies the saved flag once
  // it is.
  SaveData::ResetClassState();
  // The service object lives on from the first run, so its flag is cleared by hand; otherwise the
  // old value would pass for a restored one.
  ads->SetHasRemoveAds(false);
  // Gone immediately, so that only the new remover can restore the flag.
  engine::DestroyImmediate(remover->GetGameObject());
  auto* next = engine::GameObject::Create("AdRemover")->AddComponent<zindle::AdRemover>();
  next->AdsManager = ads;
  Frame();
  EXPECT_FALSE(ads->HasRemoveAds());
  Load();
  EXPECT_TRUE(SaveData::AppData()->HasRemoveAds());
  EXPECT_TRUE(ads->HasRemoveAds());

  int fired = 0;
  zindle::AdRemover::SignalOnAdsRemoved().Connect(this, [&] { ++fired; });
  zindle::AdRemover::RemoveAds();
  // The flag was already set, yet the call still signals: once per call, not once per change.
  EXPECT_EQ(fired, 1);
}

// ---- the remote numbers ----

class RecordingSink : public engine::Behaviour, public zindle::IAnalytics {
 public:
  std::vector<std::string> heard;
  // Both event overloads leave the same form: event e with parameter p and value 7 gives "e p7".
  void LogEvent(const std::string& e, const std::string& p, int v) override { heard.push_back(e + " " + p + std::to_string(v)); }
  void LogEvent(const std::string& e, const std::string& p, const std::string& v) override { heard.push_back(e + " " + p + v); }
  void SetUserProperty(const std::string& n, const std::string& v) override { heard.push_back(n + "=" + v); }
};

TEST_F(InterstitialStarterTest, AValueThatParsesIsTakenAndTellsTheTokenLimit) {
  auto* sink = engine::GameObject::Create("sink")->AddComponent<RecordingSink>();
  // Registered before Load, so that it is there when the accepted limit is reported.
  zindle::AGame::RegisterService(zindle::ServiceType::Of<zindle::IAnalytics>(), sink);
  remote.values[InterstitialStarter::kRemoteKey] = R"({"max_tokens":20,"skip_cost_tokens":3,"min_lvl_index":2})";
  Load();
  const InterstitialConfig& config = starter->Config();
  EXPECT_EQ(config.SkipTokenMaxLimit, 20);
  EXPECT_EQ(config.SkipCostTokens, 3);
  EXPECT_EQ(config.SkipTokensPerGoal, 1) << "a missing member keeps its default";
  EXPECT_EQ(starter->LevelRequirement.RequiredLevel, 2);
  // Comparing the whole list also shows that nothing else was reported.
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"max_interstitial_tokens=20"}));
}

TEST_F(InterstitialStarterTest, AValueThatDoesNotParseOrHoldsBadNumbersIsRefusedWhole) {
  // Each fails differently: not JSON, not an object, text for a number, a negative beside a good
  // 20, a number above the 32-bit maximum of 2147483647, a fraction, and a level that fits an int
  // but is still refused.
  const char* refused[] = {
      "not json", "[1,2]", R"({"max_tokens":"20"})", R"({"max_tokens":20,"skip_cost_tokens":-1})",
      R"({"tokens_per_goal":5000000000})", R"({"max_tokens":2.5})", R"({"min_lvl_index":99999999})",
  };
  for (const char* value : refused) {
    SCOPED_TRACE(value);
    TearDown();
    SetUp();
    remote.values[InterstitialStarter::kRemoteKey] = value;
    const char* warning = "[InterstitialStarter] remote \"interstitial_config\" refused";
    // Counted before the Load and compared afterwards, so warnings from earlier rows do not
    // matter.
    const int before = logs.Count(engine::LogType::Warning, warning);
    Load();
    // In the row with 20 and -1 the good 20 is dropped too, so no value is ever half applied.
    EXPECT_EQ(starter->Config(), InterstitialConfig{});
    EXPECT_EQ(starter->LevelRequirement.RequiredLevel, 4);
    EXPECT_EQ(logs.Count(engine::LogType::Warning, warning), before + 1);
  }
}

TEST_F(InterstitialStarterTest, ALateAnswerReplacesTheDefaultsAndALateBadOneKeepsThem) {
  remote.values[InterstitialStarter::kRemoteKey] = R"({"max_tokens":30})";
  // Asking early must not fix the defaults for good: the Load that follows still brings in the 30.
  EXPECT_EQ(starter->Config(), InterstitialConfig{}) << "asked before the fetch has ended";
  Load();
  EXPECT_EQ(starter->Config().SkipTokenMaxLimit, 30);

  // A new world for the second half, since this starter has already accepted a value.
  TearDown();
  SetUp();
  remote.values[InterstitialStarter::kRemoteKey] = R"({"max_tokens":-30})";
  EXPECT_EQ(starter->Config(), InterstitialConfig{});
  Load();
  EXPECT_EQ(starter->Config(), InterstitialConfig{});
  EXPECT_EQ(logs.Count(engine::LogType::Warning, "numbers in force"), 1);
}

// ---- through the mediation SDK stand-in ----

class MediatedRulesTest : public ad_rules_test::MediatedAdRulesTest {
 protected:
  void SetUp() override {
    MediatedAdRulesTest::SetUp();
    // Loaded first: the load takes frames of its own (real time on the storages' workers), and
    // the preload's seconds must count from here.
    Load();
    ads = ServeMediated(&interstitial);
    // Created after the load, unlike in InterstitialStarterTest, so this starter finds the save
    // data already in.
    starter = engine::GameObject::Create("Interstitials")->AddComponent<InterstitialStarter>();
    SetLevel(4);
  }
  void Complete() { zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventLevelCompleted(4)); }
  // Until the preload (5 s of game time) has been answered (1 s).
  void WaitForPreload() {
    // One second more than the 5 + 1 needed. If the assert fails, only this helper returns.
    Advance(7.0);
    ASSERT_TRUE(ads->IsInterstitialReady());
  }

  zindle::MediatedInterstitialAds* interstitial = nullptr;
  zindle::SingleAdsManager* ads = nullptr;
  InterstitialStarter* starter = nullptr;
};

TEST_F(MediatedRulesTest, APreloadedInterstitialPlaysWithTheGameStillAndIsLoadedAgainAfterTheClose) {
  // This early completion still earns its 5 tokens, but the balance stays under 10, so the next
  // one is not skipped.
  Complete();
  EXPECT_EQ(starter->InterstitialsShown(), 0) << "nothing loaded yet";
  WaitForPreload();
  EXPECT_EQ(Sdk().RequestCount(Call::LoadInterstitial), 1);
  // The advert plays for eight seconds of real time: longer than the wait for it to open would be
  // if it had not opened.
  Sdk().SetAdDuration(8.0);
  Complete();
  ASSERT_EQ(starter->InterstitialsShown(), 1);
  EXPECT_EQ(TimeScale(), 0.0f);
  // 6 of the 8 seconds, so the advert is still up; the 4 that follow make 10, past its end.
  Advance(6.0);
  EXPECT_EQ(Sdk().ShownCount(engine::AdUnit::Interstitial), 1);
  EXPECT_EQ(TimeScale(), 0.0f) << "opened, so the game waits for the close";
  Advance(4.0);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(Overlay(), 0);
  EXPECT_EQ(Sdk().RequestCount(Call::LoadInterstitial), 2) << "loaded again after the close";
}

TEST_F(MediatedRulesTest, AShowThatFailsCountsAsTheCloseAndALoadFollows) {
  WaitForPreload();
  // The show is accepted and fails only afterwards, so time stops first and the failure has to
  // start it again. A refusal, by contrast, restores within the same call.
  Sdk().ScriptNextShow(engine::AdUnit::Interstitial, engine::AdMediation::ShowOutcome::FailToShow);
  Complete();
  EXPECT_EQ(TimeScale(), 0.0f);
  // The frames give the failure time to travel from the SDK through the service to the starter.
  Frame();
  Frame();
  EXPECT_EQ(TimeScale(), 1.0f) << "the failure came in place of the close";
  EXPECT_EQ(Overlay(), 0);
  EXPECT_EQ(Sdk().RequestCount(Call::LoadInterstitial), 2);
}

TEST_F(MediatedRulesTest, AFailedPreloadLeavesNothingToShowAndTheGameUntouched) {
  Sdk().FailNextLoad(engine::AdUnit::Interstitial);
  Advance(7.0);
  // One request in seven seconds: the failed load is not repeated within that time.
  EXPECT_EQ(Sdk().RequestCount(Call::LoadInterstitial), 1);
  EXPECT_FALSE(ads->IsInterstitialReady());
  Complete();
  EXPECT_EQ(starter->InterstitialsShown(), 0);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(Overlay(), 0);
}

}  // namespace
