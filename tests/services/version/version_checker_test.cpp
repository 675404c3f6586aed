/*
 * Plays starts of the game against a remote "version" value and checks what the version checker
 * offers, promises and pays. A test sets the running version with Run() and the remote value with
 * Remote(), then Start() creates a checker and steps the player. A newer remote version opens the
 * update window and saves a promise with its reward. Once the promised version runs, the reward is
 * paid and the claim window opens, and the remote check follows when that closes. The save data
 * carries the promise from one start to the next, so the order of these calls matters.
 */
#include "services/version/version_checker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/event_bus/event_aggregator.h"
#include "core/versioning/game_version.h"
#include "gameplay/events/event_update_reward_granted.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/save_data.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/reward_json_types.h"
#include "meta/rewards/reward_services.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/serialization/serializer.h"
#include "tests/support/loaded_save_data.h"
#include "tests/support/reward_test_support.h"
#include "tests/support/table_remote.h"

namespace {

using zindle::AZindleRewardInstance;
using zindle::SaveData;
using zindle::VersionChecker;
using zindle::VersionNumber;

class FakeVersionWindows final : public zindle::IVersionWindows {
 public:
  struct Opened {
    std::string window;
    std::string user, target;
    bool forced = false;
    std::shared_ptr<AZindleRewardInstance> reward;
    bool hasFeedback = false;
  };
  std::vector<Opened> opened;
  std::vector<std::function<void()>> closes;
  // When false, both calls report that no window opened. They record nothing and drop the
  // callback, so the checker cannot count on being called back.
  bool opens = true;

  bool OpenForceUpdate(const VersionNumber& user, const VersionNumber& target, std::shared_ptr<AZindleRewardInstance> reward,
                       bool forced, std::function<void()> onClosed) override {
    if (!opens) return false;
    opened.push_back({"ForceUpdate", VersionChecker::SavedVersionText(user), VersionChecker::SavedVersionText(target), forced,
                      std::move(reward), false});
    closes.push_back(std::move(onClosed));
    return true;
  }
  bool OpenClaimReward(std::shared_ptr<AZindleRewardInstance> reward, zindle::RewardFeedback feedback,
                       std::function<void()> onClosed) override {
    if (!opens) return false;
    opened.push_back({"ClaimReward", "", "", false, std::move(reward), static_cast<bool>(feedback)});
    closes.push_back(std::move(onClosed));
    return true;
  }
  // The window opened last closes.
  void Close() {
    // The callback is copied out first because closing the claim window can open another one. That
    // appends to closes, which may move its elements while the callback is still running.
    std::function<void()> close = closes.back();
    if (close) close();
  }
};

class VersionCheckerTest : public test_support::LoadedSaveDataTest {
 protected:
  void SetUp() override {
    LoadedSaveDataTest::SetUp();
    zindle::RemoteConfigFetcher::SetService(&remote);
    zindle::RegisterRewardJsonTypes();
    zindle::RewardServices::Install(services);
    // The provider hands out the address of the fixture's own version, so a later Run() takes
    // effect at the next check without registering again. TearDown() must remove it before the
    // fixture goes.
    VersionNumber::SetCurrentGameVersionProvider([this]() -> const zindle::GameVersion* { return &running; });
    // Collects the rewards announced as granted. The pointers do not own anything; tests compare
    // them with a reward the window record still holds.
    zindle::ZindleGame::EventAggregator()->Register<zindle::EventUpdateRewardGranted>(
        zindle::EventHandler<zindle::EventUpdateRewardGranted>(
            this, 1, [this](zindle::EventUpdateRewardGranted& e) { granted.push_back(e.Reward); }));
  }
  void TearDown() override {
    // The provider, the remote service and the handed-out references all point into this fixture,
    // so they are detached before its members are destroyed.
    VersionNumber::SetCurrentGameVersionProvider(nullptr);
    zindle::RewardServices::ResetClassState();
    zindle::RemoteConfigFetcher::SetService(nullptr);
    LoadedSaveDataTest::TearDown();
    engine::json::TypeRegistry::Reset();
  }

  void Run(int major, int minor, int revision, int package = 0) {
    running.Major = major;
    running.Minor = minor;
    running.Revision = revision;
    running.Package = package;
  }
  void Remote(const std::string& newest, const std::string& required, const std::string& reward = R"({"$type":"curr","id":"coins","amt":100})") {
    // The versions are put in quotes but the reward is inserted as it is, so the caller must pass
    // a complete JSON value for it.
    remote.values["version"] = R"({"newest_ver":")" + newest + R"(","req_ver":")" + required + R"(","upd_rew":)" + reward + "}";
  }
  // A checker started as the game starts one: after the save data has loaded.
  VersionChecker* Start() {
    auto* checker = engine::GameObject::Create("VersionChecker")->AddComponent<VersionChecker>();
    // The windows are set before the player steps, because the checker begins its work on that
    // step.
    checker->Windows = windows;
    player->Step();
    return checker;
  }
  std::string Promised() const {
    // "none" stands for no open promise, which lets a table row expect it like a version text.
    const auto& pending = SaveData::AppData()->PendingUpdate();
    return pending ? pending->Version : std::string("none");
  }

  zindle::GameVersion running;
  test_support::TableRemote remote;
  std::shared_ptr<reward_test::FakeRewardServices> services = std::make_shared<reward_test::FakeRewardServices>();
  std::shared_ptr<FakeVersionWindows> windows = std::make_shared<FakeVersionWindows>();
  std::vector<AZindleRewardInstance*> granted;
};

TEST_F(VersionCheckerTest, TheRemoteVersionsDecideThePromptAndTheSavedPromise) {
  const struct {
    int current[4];
    const char* newest;
    const char* required;
    bool prompt;
    bool forced;
    const char* promised;
  } cases[] = {
      {{1, 2, 5, 0}, "1.3.0", "1.1.0", true, false, "1.3.00.0"},
      {{1, 2, 5, 0}, "1.2.0", "1.4", true, true, "1.4.00.0"},
      {{1, 3, 0, 0}, "1.3.0", "1.0.0", false, false, "none"},
      {{1, 3, 1, 0}, "1.3.0", "1.3.1", false, false, "none"},
      {{1, 3, 0, 5}, "1.3.0.6", "1.0", true, false, "1.3.00.6"},
      {{1, 3, 0, 0}, "v1.4.2", "1.0", true, false, "1.4.02.0"},
      {{1, 2, 5, 0}, "abc", "1.0", false, false, "none"},
      {{1, 2, 5, 0}, "1.3.0", "", false, false, "none"},
  };
  Load();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.newest << " / " << c.required);
    // A promise or a window left by the previous row would distort this one, so both are cleared.
    SaveData::AppData()->SetPendingUpdate(nullptr);
    windows->opened.clear();
    Run(c.current[0], c.current[1], c.current[2], c.current[3]);
    Remote(c.newest, c.required);
    auto* checker = engine::GameObject::Create("VersionChecker")->AddComponent<VersionChecker>();
    checker->Windows = windows;
    // The check is called directly, without a player step, so each row sees just this one
    // decision.
    checker->Check();
    EXPECT_EQ(Promised(), c.promised);
    ASSERT_EQ(windows->opened.size(), c.prompt ? 1u : 0u);
    if (!c.prompt) continue;
    const auto& w = windows->opened[0];
    EXPECT_EQ(w.window, "ForceUpdate");
    EXPECT_EQ(w.forced, c.forced);
    // The window names the same version that is saved as the promise, in the same text form.
    EXPECT_EQ(w.target, c.promised);
    EXPECT_EQ(w.user, VersionChecker::SavedVersionText(VersionNumber::Current()));
    ASSERT_NE(w.reward, nullptr);
    EXPECT_EQ(w.reward->GetContainedCoins(), 100.0);
    // The window and the saved promise share one reward object, so what the player is shown is
    // what will be paid later.
    EXPECT_EQ(w.reward.get(), SaveData::AppData()->PendingUpdate()->PromisedReward.get());
  }
}

TEST_F(VersionCheckerTest, NoRemoteValueOrOneThatDoesNotReadOffersNothingAndKeepsAnOpenPromise) {
  Load();
  Run(1, 0, 0);
  // The promise is for 2.0 while 1.0.0 runs, so it is not due and must survive a remote value that
  // cannot be used.
  SaveData::AppData()->SetPendingUpdate(std::make_shared<zindle::PendingUpdateInfo>(
      "2.0.00.0", std::make_shared<zindle::CurrencyRewardInstance>("coins", 5.0)));
  for (const char* value : {"", "not json", "[1]", R"({"newest_ver": 3, "req_ver": "1.0"})"}) {
    SCOPED_TRACE(value);
    remote.values["version"] = value;
    engine::ScopedLogCapture log;
    Start();
    EXPECT_TRUE(windows->opened.empty());
    EXPECT_EQ(Promised(), "2.0.00.0");
    // An empty value counts as nothing set and passes quietly. The others, including valid JSON of
    // the wrong shape or with a number as the version, are refused with one warning.
    if (*value != '\0') {
      EXPECT_EQ(log.Count(engine::LogType::Warning, "[VersionChecker] remote \"version\" refused"), 1);
    }
  }
}

TEST_F(VersionCheckerTest, ReachingThePromisedVersionPaysTheRewardOnceThroughTheClaimWindowBeforeTheNextRemoteCheck) {
  Load();
  Run(1, 2, 5);
  Remote("1.3.0", "1.0");
  Start();
  ASSERT_EQ(windows->opened.size(), 1u);
  EXPECT_EQ(Promised(), "1.3.00.0");

  // The next run is the promised version, and the remote values already ask for a newer one.
  Run(1, 3, 0);
  // Asking for 1.4.0 already now shows the order: the owed reward for 1.3.0 comes first, and the
  // new offer must not overwrite it.
  Remote("1.4.0", "1.0");
  windows->opened.clear();
  VersionChecker* checker = Start();
  ASSERT_EQ(windows->opened.size(), 1u);
  EXPECT_EQ(windows->opened[0].window, "ClaimReward");
  EXPECT_TRUE(windows->opened[0].hasFeedback);
  // The coins are credited at the start itself and not when the claim window closes, so a player
  // who quits with the window open has been paid.
  EXPECT_EQ(services->Credited("coins"), 100.0);
  EXPECT_TRUE(windows->opened[0].reward->IsClaimed());
  ASSERT_EQ(granted.size(), 1u);
  // The event, the window and the checker all refer to the same reward object.
  EXPECT_EQ(granted[0], windows->opened[0].reward.get());
  EXPECT_EQ(checker->GrantedReward(), windows->opened[0].reward);
  // The version is recorded as rewarded in the four-part form, and the promise is removed together
  // with it.
  EXPECT_EQ(SaveData::AppData()->LastVersionRewardedFor(), std::optional<std::string>("1.3.00.0"));
  EXPECT_EQ(Promised(), "none") << "the remote check waits for the claim window";

  // Closing the claim window runs the postponed remote check, which offers 1.4.0 and saves the new
  // promise.
  windows->Close();
  ASSERT_EQ(windows->opened.size(), 2u);
  EXPECT_EQ(windows->opened[1].window, "ForceUpdate");
  EXPECT_EQ(Promised(), "1.4.00.0");

  // Still 1.3.0 at the next start: offered again, paid nothing.
  windows->opened.clear();
  // Version 1.3.0 was rewarded and the open promise is now for 1.4.0, so this start repeats the
  // offer and the credit stays at 100.
  Start();
  EXPECT_EQ(services->Credited("coins"), 100.0);
  ASSERT_EQ(windows->opened.size(), 1u);
  EXPECT_EQ(windows->opened[0].window, "ForceUpdate");
}

TEST_F(VersionCheckerTest, APromiseThatDiffersInThePackageAloneIsNotPaidBeforeThatPackageRuns) {
  Load();
  Run(1, 3, 0, 5);
  Remote("1.3.0.6", "1.0");
  // Three starts in a row also show that renewing the same offer does not pay out.
  for (int start = 0; start < 3; ++start) Start();
  EXPECT_EQ(services->Credited("coins"), 0.0);
  EXPECT_EQ(Promised(), "1.3.00.6");
  Run(1, 3, 0, 6);
  Start();
  EXPECT_EQ(services->Credited("coins"), 100.0);
  EXPECT_EQ(SaveData::AppData()->LastVersionRewardedFor(), std::optional<std::string>("1.3.00.6"));
  windows->Close();
  Start();
  EXPECT_EQ(services->Credited("coins"), 100.0);
}

// The saved text "1.3.00" has no package number and must still read as a version. It is not due at
// 1.2.9 and is paid at 1.3.0. No remote value is set, so only the saved promise is at work.
TEST_F(VersionCheckerTest, AThreeComponentPromiseOfAnOlderSaveIsPaidWhenItsVersionRuns) {
  Load();
  SaveData::AppData()->SetPendingUpdate(std::make_shared<zindle::PendingUpdateInfo>(
      "1.3.00", std::make_shared<zindle::CurrencyRewardInstance>("coins", 40.0)));
  Run(1, 2, 9);
  Start();
  EXPECT_EQ(services->Credited("coins"), 0.0);
  Run(1, 3, 0);
  Start();
  EXPECT_EQ(services->Credited("coins"), 40.0);
}

TEST_F(VersionCheckerTest, AnAlreadyClaimedPromiseOpensTheWindowWithoutFeedbackAndPaysNothing) {
  Load();
  auto reward = std::make_shared<zindle::CurrencyRewardInstance>("coins", 40.0);
  // The reward is marked as claimed while its promise is still open. The claim flag prevents a
  // second payment, and the promise is removed so that the window does not come back at each
  // start.
  reward->SetIsClaimed(true);
  SaveData::AppData()->SetPendingUpdate(std::make_shared<zindle::PendingUpdateInfo>("1.0.00.0", reward));
  Run(1, 0, 0);
  Start();
  ASSERT_EQ(windows->opened.size(), 1u);
  EXPECT_FALSE(windows->opened[0].hasFeedback);
  EXPECT_EQ(services->Credited("coins"), 0.0);
  EXPECT_EQ(Promised(), "none");
}

// A text that cannot be read can never be compared with the running version, so keeping it would
// leave the promise open forever. It is dropped with a warning, nothing is paid, and the remote
// check saves 1.1.0 in its place.
TEST_F(VersionCheckerTest, APromiseWhoseVersionDoesNotReadIsDroppedAndTheRemoteCheckRuns) {
  Load();
  SaveData::AppData()->SetPendingUpdate(std::make_shared<zindle::PendingUpdateInfo>(
      "one.two", std::make_shared<zindle::CurrencyRewardInstance>("coins", 40.0)));
  Run(1, 0, 0);
  Remote("1.1.0", "1.0");
  engine::ScopedLogCapture log;
  Start();
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[VersionChecker] the saved update promise names \"one.two\""), 1);
  EXPECT_EQ(services->Credited("coins"), 0.0);
  EXPECT_EQ(Promised(), "1.1.00.0");
}

// The promised version does run here, but there is nothing to pay. The version must not be
// recorded as rewarded and no grant event is sent; the remote check then goes on without waiting
// for a claim window.
TEST_F(VersionCheckerTest, APromiseWithoutARewardIsDroppedWithoutRecordingAGrant) {
  Load();
  SaveData::AppData()->SetPendingUpdate(std::make_shared<zindle::PendingUpdateInfo>("1.0.00.0", nullptr));
  Run(1, 0, 0);
  Remote("1.1.0", "1.0");
  engine::ScopedLogCapture log;
  Start();
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[VersionChecker] the saved update promise holds no reward"), 1);
  EXPECT_FALSE(SaveData::AppData()->LastVersionRewardedFor().has_value());
  EXPECT_TRUE(granted.empty());
  ASSERT_EQ(windows->opened.size(), 1u);
  EXPECT_EQ(windows->opened[0].window, "ForceUpdate");
}

TEST_F(VersionCheckerTest, AClaimWindowThatDoesNotOpenStillLetsTheRemoteCheckRun) {
  Load();
  SaveData::AppData()->SetPendingUpdate(std::make_shared<zindle::PendingUpdateInfo>(
      "1.0.00.0", std::make_shared<zindle::CurrencyRewardInstance>("coins", 40.0)));
  Run(1, 0, 0);
  Remote("1.1.0", "1.0");
  // With no window there is no close callback to wait for, so the checker has to go on to the
  // remote check itself.
  windows->opens = false;
  Start();
  EXPECT_EQ(services->Credited("coins"), 40.0);
  // The payment does not depend on the claim window, and the new promise does not depend on the
  // update window, which fails to open here as well.
  EXPECT_EQ(Promised(), "1.1.00.0");
}

TEST_F(VersionCheckerTest, ARemoteValueWithoutAnUpdateRewardPromisesTheDefaultReward) {
  Load();
  Run(1, 0, 0);
  remote.values["version"] = R"({"newest_ver":"1.1.0","req_ver":"1.0"})";
  Start();
  ASSERT_EQ(windows->opened.size(), 1u);
  // Without "upd_rew" the value is still accepted, and the reward is 50 coins, not the 100 that
  // Remote() puts in.
  EXPECT_EQ(windows->opened[0].reward->GetContainedCoins(), 50.0);
}

TEST_F(VersionCheckerTest, TheCheckWaitsForTheSaveDataAndWithoutARunningVersionDoesNothing) {
  Run(1, 0, 0);
  Remote("1.1.0", "1.0");
  // This start comes before Load() on purpose. The step passes without a window, and the check
  // then runs as part of loading, with no second step.
  Start();
  EXPECT_TRUE(windows->opened.empty());
  Load();
  EXPECT_EQ(windows->opened.size(), 1u);
  // Without a provider there is no running version to compare, so the checker logs one error and
  // opens nothing; the count of 1 is the window from before.
  VersionNumber::SetCurrentGameVersionProvider(nullptr);
  engine::ScopedLogCapture log;
  Start();
  EXPECT_EQ(windows->opened.size(), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error, "[VersionChecker] no running version"), 1);
}

}  // namespace
