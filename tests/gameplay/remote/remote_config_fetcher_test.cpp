/*
 * Drives the remote config client through its one fetch per run and checks when readers are
 * answered and with what. Requests made before the fetch ends are queued and answered in arrival
 * order when it ends; later ones are answered inside the call. With the shared service a worker
 * reads a temporary JSON file, so a test must wait for the response and then step the player
 * before the client sees it. Two small services replace the shared one to fail at the start or to
 * answer by hand. Client and shared service are static state, so the fixture resets both around
 * each test.
 */
#include "gameplay/remote/remote_config_fetcher.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/sdk/remote_config.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;
using engine::RemoteFetchBehaviour;
using zindle::RemoteConfigFetcher;
using zindle::RemoteConfigValue;
using State = RemoteConfigFetcher::FetchState;

// Serves both as the service's time-out and as the limit for waiting on its worker. With the
// response delay set to zero, reaching it means that no answer came.
constexpr double kWait = 10.0;

// The recorded readers point back into the fixture, so none may stay queued once its members are
// gone. Resetting the client in TearDown drops the queue while answers_ still exists.
class RemoteConfigFetcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoteConfigFetcher::Reset();
    engine::RemoteConfig::ResetShared();
    std::string pattern = (fs::temp_directory_path() / "zindle-fetcher-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and pattern
    // holds the real directory name only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    service().SetResponseDelay(0.0);
    service().SetFetchTimeout(kWait);
  }
  void TearDown() override {
    RemoteConfigFetcher::Reset();
    engine::RemoteConfig::ResetShared();
    std::error_code ec;
    // The overload with an error code keeps a failed clean-up from throwing out of TearDown.
    fs::remove_all(dir_, ec);
  }

  static engine::RemoteConfig& service() { return engine::RemoteConfig::Shared(); }

  void ServeValues(const std::string& text) {
    const fs::path path = dir_ / "remote.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the service is given its path. A second call replaces the contents under the same path.
    std::ofstream(path) << text;
    service().SetValuesFile(path.string());
  }

  // Lets the worker answer, then runs the frame that hands the answer to the game.
  void FinishFetch() {
    // A failed ASSERT here only leaves this helper, and the calling test goes on. The Step after
    // it is what moves the client out of Fetching, since the worker's answer alone changes nothing
    // there.
    ASSERT_TRUE(service().WaitForResponse(kWait));
    player_.Step();
  }

  // A reader that writes down what it was answered.
  RemoteConfigFetcher::ResultCallback Record(const std::string& label) {
    // The label is copied because a queued reader runs long after the caller's argument is gone. A
    // value of 3 for "early" is written as "early=3", an empty one as "early none".
    return [this, label](const RemoteConfigValue& v) {
      answers_.push_back(label + (v.HasValue() ? "=" + v.StringValue() : " none"));
    };
  }

  engine::Player player_;
  fs::path dir_;
  std::vector<std::string> answers_;
};

TEST_F(RemoteConfigFetcherTest, SuccessfulFetchFrameByFrame) {
  ServeValues(R"({"banner_min_lvl": 3})");
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Initial);
  // False means that the request was queued and its reader has not run yet; true means that the
  // reader ran before the call returned.
  EXPECT_FALSE(RemoteConfigFetcher::GetValue("banner_min_lvl", Record("early")));

  RemoteConfigFetcher::Fetch();
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Fetching);
  EXPECT_EQ(service().LastCacheExpiration(), 0.0) << "values always come from the server";
  EXPECT_FALSE(RemoteConfigFetcher::GetValue("banner_min_lvl", Record("during")));

  ASSERT_TRUE(service().WaitForResponse(kWait));
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Fetching) << "the answer waits for the main thread";
  EXPECT_TRUE(answers_.empty());

  player_.Step();
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Successful);
  EXPECT_EQ(answers_, (std::vector<std::string>{"early=3", "during=3"}));
  EXPECT_EQ(RemoteConfigFetcher::QueuedRequestCount(), 0);

  EXPECT_TRUE(RemoteConfigFetcher::GetValue("banner_min_lvl", Record("after")));
  EXPECT_EQ(answers_.back(), "after=3") << "answered inside the call";
  // Further frames must not answer anyone again: the count stays at the three answers already
  // given.
  player_.RunFrames(3);
  EXPECT_EQ(answers_.size(), 3u);
  EXPECT_EQ(service().FetchCount(), 1);
}

TEST_F(RemoteConfigFetcherTest, QueuedRequestsAreAnsweredInArrivalOrder) {
  ServeValues(R"({"a": "1", "b": "2", "c": "3"})");
  // "a" is asked for twice and must be answered twice, each time in its own place, so the queue
  // may not merge equal keys. "missing" checks that a key without a value still gets its turn.
  for (const char* key : {"c", "a", "missing", "b", "a"}) {
    EXPECT_FALSE(RemoteConfigFetcher::GetValue(key, Record(key)));
  }
  // A null reader takes a place in the queue but has nothing to call: six requests are queued and
  // five answers come out.
  EXPECT_FALSE(RemoteConfigFetcher::GetValue("a", nullptr));
  EXPECT_EQ(RemoteConfigFetcher::QueuedRequestCount(), 6);
  RemoteConfigFetcher::Fetch();
  FinishFetch();
  EXPECT_EQ(answers_, (std::vector<std::string>{"c=3", "a=1", "missing none", "b=2", "a=1"}));
  EXPECT_TRUE(RemoteConfigFetcher::GetValue("a", nullptr));
}

TEST_F(RemoteConfigFetcherTest, FailedFetchAnswersWithWhatTheServiceAlreadyHeld) {
  // Values activated earlier (an earlier fetch of the service) are what a failed run reads.
  ServeValues(R"({"held": "old"})");
  // This goes to the service directly, so the client stays in its initial state. Activate then
  // makes "old" readable before the file is replaced, and any "new" in the answers would show
  // values of a failed fetch leaking through.
  service().FetchAsync(0.0, nullptr);
  FinishFetch();
  ASSERT_TRUE(service().Activate());
  ServeValues(R"({"held": "new", "other": "new"})");

  for (auto behaviour : {RemoteFetchBehaviour::Fail, RemoteFetchBehaviour::Cancel}) {
    SCOPED_TRACE(behaviour == RemoteFetchBehaviour::Fail ? "faulted" : "cancelled");
    // Only the client is reset. The service keeps its activated values, so the second round starts
    // from the same "old".
    RemoteConfigFetcher::Reset();
    answers_.clear();
    service().SetBehaviour(behaviour);
    RemoteConfigFetcher::GetValue("held", Record("held"));
    RemoteConfigFetcher::Fetch();
    FinishFetch();
    EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Failed);
    // Failed ends the run just as Successful does, so a late reader is answered at once instead of
    // being queued. "other" exists only in the replaced file, hence no value.
    EXPECT_TRUE(RemoteConfigFetcher::GetValue("other", Record("other")));
    EXPECT_EQ(answers_, (std::vector<std::string>{"held=old", "other none"}));
  }
}

// A values file nested past the JSON limit once aborted the program from the fetch's worker, and
// one read from an endless device ran out of memory; both now fail the run's fetch.
TEST_F(RemoteConfigFetcherTest, AHostileValuesFileFailsTheFetchAndEveryReaderGetsTheDefault) {
  // The brackets balance, so depth alone makes the text unreadable. The good banner_min_lvl in
  // front of them must not be delivered either: the file is taken whole or not at all.
  const std::string deep = R"({"banner_min_lvl": 3, "level_rewards": )" + std::string(1000, '[') +
                           std::string(1000, ']') + "}";
  struct Case {
    const char* name;
    std::string text;  // empty: read `path` instead
    const char* path;
  };
  const Case cases[] = {
      {"nested past the limit", deep, nullptr},
      {"an endless device", "", "/dev/zero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteConfigFetcher::Reset();
    answers_.clear();
    // A path is given to the service as it stands, while text goes through the temporary file
    // first.
    if (c.path != nullptr) {
      service().SetValuesFile(c.path);
    } else {
      ServeValues(c.text);
    }
    engine::ScopedLogCapture log;
    RemoteConfigFetcher::GetValue("banner_min_lvl", Record("banner"));
    RemoteConfigFetcher::Fetch();
    FinishFetch();
    EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Failed);
    EXPECT_EQ(answers_, (std::vector<std::string>{"banner none"}));
    EXPECT_EQ(log.Count(LogType::Warning, "[RemoteConfig] FetchAsync() - the fetch ended Faulted"), 1);
  }
}

TEST_F(RemoteConfigFetcherTest, UnansweredFetchHoldsTheGameUntilTheServiceTimesOut) {
  ServeValues(R"({"k": "v"})");
  service().SetBehaviour(RemoteFetchBehaviour::NoAnswer);
  // An hour is far more than the 30 frames below can use up, so the state seen after them is that
  // of a fetch still waiting.
  service().SetFetchTimeout(3600.0);
  RemoteConfigFetcher::GetValue("k", Record("k"));
  RemoteConfigFetcher::Fetch();
  player_.RunFrames(30);
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Fetching);
  EXPECT_TRUE(answers_.empty());

  // The same with a time-out short enough to see it end: two frames of game time, answered in the
  // frame after.
  engine::RemoteConfig::ResetSharedRuntimeState();
  // The client has to be reset along with the service, because a second Fetch in the same run is
  // ignored. This also drops the first "k" reader, which is why just one answer is expected at the
  // end.
  RemoteConfigFetcher::Reset();
  service().SetFetchTimeout(0.02);
  RemoteConfigFetcher::GetValue("k", Record("k"));
  RemoteConfigFetcher::Fetch();
  player_.RunFrames(2);
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Fetching);
  player_.Step();
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Failed);
  EXPECT_EQ(answers_, (std::vector<std::string>{"k none"}));
}

// The readers of two integer keys and a record key, as the game's managers read them.
TEST_F(RemoteConfigFetcherTest, MalformedValueLeavesNoLaterReaderUnanswered) {
  ServeValues(R"({"banner_min_lvl": "two", "quests_unlock_unit_level": "5", "daily_rewards": "{"})");
  // Both start at 2, so a 5 proves that a value was read and a 2 that the default was kept.
  int bannerLevel = 2;
  int questsLevel = 2;
  std::vector<std::string> order;
  // A reader as the text has it: IntValue throws on the bad text.
  RemoteConfigFetcher::GetValue("banner_min_lvl", [&](const RemoteConfigValue& v) {
    order.push_back("banner");
    // IntValue throws before the assignment takes place, so bannerLevel keeps its 2.
    if (v.HasValue()) bannerLevel = v.IntValue();
  });
  RemoteConfigFetcher::GetValue("quests_unlock_unit_level", [&](const RemoteConfigValue& v) {
    order.push_back("quests");
    v.TryGetIntValue(questsLevel);
  });
  RemoteConfigFetcher::GetValue("daily_rewards", [&](const RemoteConfigValue&) {
    order.push_back("daily");
    // This failure comes from the reader itself and not from the value, and it must be contained
    // in the same way.
    throw std::runtime_error("reader broke");
  });
  // Placed behind two readers that throw, this one runs only if each reader is guarded separately
  // instead of the queue as a whole.
  RemoteConfigFetcher::GetValue("banner_min_lvl", [&](const RemoteConfigValue& v) {
    order.push_back("banner again");
    v.TryGetIntValue(bannerLevel);
  });

  engine::ScopedLogCapture log;
  RemoteConfigFetcher::Fetch();
  FinishFetch();
  EXPECT_EQ(order, (std::vector<std::string>{"banner", "quests", "daily", "banner again"}));
  EXPECT_EQ(bannerLevel, 2) << "the default stays";
  EXPECT_EQ(questsLevel, 5);
  EXPECT_EQ(RemoteConfigFetcher::QueuedRequestCount(), 0);
  // One error for the first banner reader and one for daily. "banner again" meets the same bad
  // text through TryGetIntValue, which returns false without throwing and so adds none.
  EXPECT_EQ(log.Count(LogType::Error, "[RemoteConfigFetcher]"), 2);
  EXPECT_TRUE(log.Contains("'two' is not a number"));
  EXPECT_TRUE(log.Contains("reader broke"));

  // Answered at once, a throwing reader is contained the same way.
  log.Clear();
  bool called = false;
  // The result is true although the reader throws: it says that the request was answered, not that
  // the reader succeeded.
  EXPECT_TRUE(RemoteConfigFetcher::GetValue("banner_min_lvl", [&](const RemoteConfigValue& v) {
    called = true;
    (void)v.IntValue();
  }));
  EXPECT_TRUE(called);
  EXPECT_EQ(log.Count(LogType::Error, "[RemoteConfigFetcher] GetValue()"), 1);
}

TEST_F(RemoteConfigFetcherTest, SecondFetchOfARunIsIgnored) {
  ServeValues(R"({"k": "v"})");
  RemoteConfigFetcher::Fetch();
  engine::ScopedLogCapture log;
  // This call comes while the first fetch is running and the one further down after it has
  // succeeded. Each is refused with a warning, the state does not go back to Fetching, and the
  // service sees a single fetch.
  RemoteConfigFetcher::Fetch();
  EXPECT_EQ(log.Count(LogType::Warning, "[RemoteConfigFetcher] Fetch()"), 1);
  FinishFetch();
  RemoteConfigFetcher::Fetch();
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Successful);
  EXPECT_FALSE(service().IsFetching());
  EXPECT_EQ(service().FetchCount(), 1);
  EXPECT_EQ(log.Count(LogType::Warning, "[RemoteConfigFetcher] Fetch()"), 2);
}

TEST_F(RemoteConfigFetcherTest, TheValuesFileIsTheProgramsToChoose) {
  ServeValues(R"({"banner_min_lvl": 9})");
  RemoteConfigFetcher::GetValue("banner_min_lvl", Record("banner"));
  RemoteConfigFetcher::Fetch();
  // Checked after Fetch, since starting the fetch must not replace the file that was chosen before
  // it.
  EXPECT_EQ(service().Settings().valuesFile, (dir_ / "remote.json").string());
  FinishFetch();
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Successful);
  EXPECT_EQ(answers_, (std::vector<std::string>{"banner=9"}));
}

// A service that cannot even start its fetch.
class BrokenService : public engine::IRemoteConfig {
 public:
  void FetchAsync(double, FetchCallback) override { throw std::runtime_error("no network stack"); }
  bool Activate() override { return false; }
  // Gives the same text for every key, so an answer of "held" shows that readers are served from
  // the service even when its fetch never began.
  std::string GetValue(const std::string&) const override { return "held"; }
};

TEST_F(RemoteConfigFetcherTest, FetchThatCannotStartEndsFailedAtOnce) {
  BrokenService broken;
  RemoteConfigFetcher::SetService(&broken);
  RemoteConfigFetcher::GetValue("k", Record("k"));
  engine::ScopedLogCapture log;
  // No response is awaited and no frame is run: the exception is caught inside Fetch, which also
  // answers the queued reader before it returns.
  RemoteConfigFetcher::Fetch();
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Failed);
  EXPECT_EQ(answers_, (std::vector<std::string>{"k=held"}));
  EXPECT_TRUE(log.Contains("no network stack"));
}

// A service whose answer the test gives by hand.
class HandService : public engine::IRemoteConfig {
 public:
  // Keeps the callbacks instead of calling them, so a test can hold several fetches open and
  // choose which one ends, when and how.
  void FetchAsync(double, FetchCallback onComplete) override { pending.push_back(std::move(onComplete)); }
  bool Activate() override { return true; }
  std::string GetValue(const std::string&) const override { return "v"; }
  std::vector<FetchCallback> pending;
};

TEST_F(RemoteConfigFetcherTest, AnswerOfAFetchMadeBeforeAResetIsNotTakenForTheNextRun) {
  HandService hand;
  RemoteConfigFetcher::SetService(&hand);
  RemoteConfigFetcher::Fetch();
  RemoteConfigFetcher::Reset();
  RemoteConfigFetcher::SetService(&hand);
  RemoteConfigFetcher::GetValue("k", Record("k"));
  RemoteConfigFetcher::Fetch();
  ASSERT_EQ(hand.pending.size(), 2u);

  // The first callback belongs to the fetch made before the reset. The two statuses differ on
  // purpose: taking this one would end the run as Successful, while the run's own answer ends it
  // as Failed.
  hand.pending[0](engine::RemoteFetchStatus::Completed);
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Fetching);
  EXPECT_TRUE(answers_.empty());
  // Called by hand on the test's own thread, the callback takes effect without a Step. A cancelled
  // fetch still answers the reader with what the service holds.
  hand.pending[1](engine::RemoteFetchStatus::Canceled);
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Failed);
  EXPECT_EQ(answers_, (std::vector<std::string>{"k=v"}));
}

TEST_F(RemoteConfigFetcherTest, RuntimeLoadStartsTheClientAfresh) {
  ServeValues(R"({"k": "v"})");
  RemoteConfigFetcher::Fetch();
  FinishFetch();
  RemoteConfigFetcher::GetValue("k", Record("k"));
  ASSERT_EQ(RemoteConfigFetcher::CurrentState(), State::Successful);

  zindle::DomainReloadHandler::OnRuntimeLoad();
  EXPECT_EQ(RemoteConfigFetcher::CurrentState(), State::Initial);
  EXPECT_EQ(service().GetValue("k"), "") << "the service's run state is dropped too";
  // The same key was answered at once before the reload. Now it has to wait again, and it is the
  // only request in the queue.
  EXPECT_FALSE(RemoteConfigFetcher::GetValue("k", Record("k again")));
  EXPECT_EQ(RemoteConfigFetcher::QueuedRequestCount(), 1);
}

}  // namespace
