/*
 * Tests a configuration service that fetches values from a local file on a worker thread. A fetch
 * hands its result to the main thread queue, and its callback runs when a player frame drains that
 * queue; the values are served only after Activate. Most tests therefore follow one path: set the
 * file, fetch, wait for the response, step, activate, read. The service is shared by the whole
 * process, so the fixture resets it around each test. The last test calls the parser directly,
 * without the service.
 */
#include "platform/sdk/remote_config.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/player.h"
#include "platform/serialization/json.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;
using engine::RemoteConfig;
using engine::RemoteFetchBehaviour;
using engine::RemoteFetchStatus;

// Generous: a worker that is told to answer at once is never near it.
constexpr double kWait = 10.0;

// A values file whose member "deep" nests `depth` arrays.
std::string NestedMember(int depth) {
  // With depth 2 this gives {"k": "new", "deep": [[]]}. The enclosing object adds one level, so
  // the document nests depth + 1 deep.
  return R"({"k": "new", "deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  // Settings and values of the shared service would otherwise leak in from an earlier test. No
  // delay and a long time-out then make the worker's answer end the fetch, unless a test chooses
  // other values.
  void SetUp() override {
    RemoteConfig::ResetShared();
    std::string pattern = (fs::temp_directory_path() / "zindle-remote-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    service().SetResponseDelay(0.0);
    service().SetFetchTimeout(kWait);
  }
  void TearDown() override {
    // Reset comes before the directory is removed, so the service no longer points at a file
    // inside it.
    RemoteConfig::ResetShared();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Looked up on each use instead of being kept in a member, because tests reset the shared
  // service halfway through.
  static RemoteConfig& service() { return RemoteConfig::Shared(); }

  // Overwrites a file of the same name and returns the path in the form SetValuesFile takes. The
  // stream is closed before the return, so a worker started afterwards reads the complete text.
  std::string WriteValues(const std::string& text, const std::string& name = "remote.json") {
    const fs::path path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }

  // Starts a fetch, lets its worker answer, then runs the frame that drains the completion.
  std::vector<RemoteFetchStatus> FetchAndDrain() {
    // Returned as a list so that comparing it with one expected status also catches a callback
    // that ran twice or not at all. The callback refers to this local, so the helper suits only
    // fetches that finish within its single step.
    std::vector<RemoteFetchStatus> statuses;
    service().FetchAsync(0.0, [&statuses](RemoteFetchStatus s) { statuses.push_back(s); });
    // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions that
    // return void.
    EXPECT_TRUE(service().WaitForResponse(kWait));
    player_.Step();
    return statuses;
  }

  engine::Player player_;
  fs::path dir_;
};

TEST_F(RemoteConfigTest, CompletedFetchServesTheFileOnlyAfterActivation) {
  service().SetValuesFile(WriteValues(
      R"({"text": "hello", "number": 2, "object": {"a": [1, 2.5], "b": true}, "none": null, "empty": ""})"));
  EXPECT_EQ(FetchAndDrain(), std::vector<RemoteFetchStatus>{RemoteFetchStatus::Completed});
  EXPECT_EQ(service().GetValue("text"), "") << "fetched values wait for activation";

  EXPECT_TRUE(service().Activate());
  EXPECT_EQ(service().GetValue("text"), "hello");
  // Values are served as text: a number by its digits, and an object as JSON without the spaces of
  // the file.
  EXPECT_EQ(service().GetValue("number"), "2");
  EXPECT_EQ(service().GetValue("object"), R"({"a":[1,2.5],"b":true})");
  // Null, an empty string and a missing name all read as "", so a caller cannot tell them apart
  // through GetValue.
  EXPECT_EQ(service().GetValue("none"), "");
  EXPECT_EQ(service().GetValue("empty"), "");
  EXPECT_EQ(service().GetValue("missing"), "");
  // Activate returns true only when it has a fetched set to put in place, and the call above used
  // that set up. The active values stay.
  EXPECT_FALSE(service().Activate()) << "nothing new to activate";
  EXPECT_EQ(service().GetValue("text"), "hello");
}

TEST_F(RemoteConfigTest, AValueNestedUpToTheLimitIsServed) {
  // The member sits one level inside the file's object.
  const int depth = engine::json::kMaxDepth - 1;
  // These arrays plus the object around them reach kMaxDepth exactly, the deepest document that
  // must still be accepted.
  service().SetValuesFile(WriteValues(NestedMember(depth)));
  EXPECT_EQ(FetchAndDrain(), std::vector<RemoteFetchStatus>{RemoteFetchStatus::Completed});
  ASSERT_TRUE(service().Activate());
  EXPECT_EQ(service().GetValue("deep"), std::string(depth, '[') + std::string(depth, ']'));
}

TEST_F(RemoteConfigTest, CompletionRunsOnTheMainThreadAtTheNextDrainNeverInsideTheCall) {
  service().SetValuesFile(WriteValues(R"({"k": "v"})"));
  int calls = 0;
  service().FetchAsync(0.0, [&calls](RemoteFetchStatus) { ++calls; });
  EXPECT_TRUE(service().IsFetching());
  EXPECT_EQ(calls, 0);

  ASSERT_TRUE(service().WaitForResponse(kWait));
  EXPECT_EQ(calls, 0) << "the worker hands over; it does not call";
  // The wait returns once the completion is queued, so exactly one entry is pending and no
  // callback has run yet.
  EXPECT_EQ(engine::MainThreadQueue::Main().Pending(), 1u);
  // The fetch counts as running until its completion is drained, not merely until the worker is
  // done.
  EXPECT_TRUE(service().IsFetching());

  player_.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(service().IsFetching());
  // Further frames would expose a completion that stayed in the queue and ran again.
  player_.RunFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(service().FetchCount(), 1);
}

// One way for a fetch to end without values. A non-null path wins over the case's own file;
// otherwise setPath chooses between that file and an empty path.
struct FailureCase {
  const char* name;
  RemoteFetchBehaviour behaviour;
  const char* fileText;  // null: no file at the path
  bool setPath;
  RemoteFetchStatus expected;
  const char* path = nullptr;  // read instead of the written file
  // The default repeats the general prefix, so a case that names no particular reason only
  // requires one warning from the service.
  const char* logged = "[RemoteConfig]";
};

TEST_F(RemoteConfigTest, FailuresEndTheFetchAndKeepTheValuesAlreadyActive) {
  // Past the parser's limit; once this made the worker throw and the program abort.
  const std::string tooDeep = NestedMember(1000);
  // The table below stores c_str() pointers, so both strings must be named variables that outlive
  // it, not temporaries.
  const std::string farTooDeep = NestedMember(100000);
  const FailureCase cases[] = {
      {"scripted failure", RemoteFetchBehaviour::Fail, R"({"k": "new"})", true, RemoteFetchStatus::Faulted},
      {"scripted cancel", RemoteFetchBehaviour::Cancel, R"({"k": "new"})", true, RemoteFetchStatus::Canceled},
      {"no file at the path", RemoteFetchBehaviour::Answer, nullptr, true, RemoteFetchStatus::Faulted},
      {"no path set", RemoteFetchBehaviour::Answer, R"({"k": "new"})", false, RemoteFetchStatus::Faulted},
      {"not JSON", RemoteFetchBehaviour::Answer, R"({"k": )", true, RemoteFetchStatus::Faulted},
      {"not an object", RemoteFetchBehaviour::Answer, R"(["k", "new"])", true, RemoteFetchStatus::Faulted},
      {"a member nested too deep", RemoteFetchBehaviour::Answer, tooDeep.c_str(), true, RemoteFetchStatus::Faulted,
       nullptr, "nests deeper than"},
      {"a member nested far too deep", RemoteFetchBehaviour::Answer, farTooDeep.c_str(), true,
       RemoteFetchStatus::Faulted, nullptr, "nests deeper than"},
      // Once read until memory ran out.
      {"an endless device", RemoteFetchBehaviour::Answer, nullptr, true, RemoteFetchStatus::Faulted, "/dev/zero",
       "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case may have scripted a failure or a cancel, which would also end the setup
    // fetch below. The reset brings back the answering behaviour.
    RemoteConfig::ResetShared();
    service().SetResponseDelay(0.0);
    service().SetFetchTimeout(kWait);
    // A known value is made active first, so the end of the pass can show that the failed fetch
    // did not disturb it.
    service().SetValuesFile(WriteValues(R"({"k": "old"})", "old.json"));
    ASSERT_EQ(FetchAndDrain(), std::vector<RemoteFetchStatus>{RemoteFetchStatus::Completed});
    ASSERT_TRUE(service().Activate());

    const std::string path = (dir_ / "case.json").string();
    // Removes the previous case's file; otherwise a case with no text would find that one at the
    // path.
    fs::remove(path);
    if (c.fileText != nullptr) WriteValues(c.fileText, "case.json");
    service().SetValuesFile(c.path != nullptr ? c.path : c.setPath ? path : "");
    service().SetBehaviour(c.behaviour);

    // The capture starts after the setup fetch, so the counts below cover only the fetch that
    // fails.
    engine::ScopedLogCapture log;
    EXPECT_EQ(FetchAndDrain(), std::vector<RemoteFetchStatus>{c.expected});
    EXPECT_EQ(log.Count(LogType::Warning, "[RemoteConfig]"), 1);
    // The same single warning has to carry the reason too, for example "larger than" for the
    // endless device.
    EXPECT_EQ(log.Count(LogType::Warning, c.logged), 1);
    EXPECT_FALSE(service().Activate());
    EXPECT_EQ(service().GetValue("k"), "old");
  }
}

TEST_F(RemoteConfigTest, UnansweredFetchEndsFaultedAtTheTimeOut) {
  service().SetValuesFile(WriteValues(R"({"k": "v"})"));
  for (bool slowerThanTimeout : {false, true}) {
    SCOPED_TRACE(slowerThanTimeout ? "answer slower than the time-out" : "no answer at all");
    service().SetBehaviour(slowerThanTimeout ? RemoteFetchBehaviour::Answer : RemoteFetchBehaviour::NoAnswer);
    service().SetResponseDelay(slowerThanTimeout ? 3600.0 : 0.0);
    // At 1/60 s a frame, one frame is about 0.017 s and two are about 0.033 s, so the second frame
    // is the one that passes 0.02 s.
    service().SetFetchTimeout(0.02);
    engine::ScopedLogCapture log;
    std::vector<RemoteFetchStatus> statuses;
    service().FetchAsync(0.0, [&statuses](RemoteFetchStatus s) { statuses.push_back(s); });
    // Two frames of game time reach the time-out; its answer lands in the frame after.
    player_.RunFrames(2);
    EXPECT_TRUE(statuses.empty());
    player_.Step();
    EXPECT_EQ(statuses, std::vector<RemoteFetchStatus>{RemoteFetchStatus::Faulted});
    EXPECT_EQ(log.Count(LogType::Warning, "time-out"), 1);
    // A fetch that timed out leaves nothing to activate, even when the worker would have had an
    // answer later.
    EXPECT_FALSE(service().Activate());
  }
}

// However long the worker or the machine takes, the answer arrives in the same frame: the delay
// passes with the frames, and the frame after it waits for the worker's answer.
TEST_F(RemoteConfigTest, OnTheManualClockTheResponseDelayPassesInGameTime) {
  service().SetValuesFile(WriteValues(R"({"k": "v"})"));
  service().SetResponseDelay(0.25);
  for (bool slowMachine : {false, true}) {
    SCOPED_TRACE(slowMachine ? "more than the delay of real time before the first frame" : "frames at once");
    // Drops the previous pass's fetch but keeps the file and the 0.25 s delay, which are set only
    // once before the loop.
    RemoteConfig::ResetSharedRuntimeState();
    std::vector<RemoteFetchStatus> statuses;
    service().FetchAsync(0.0, [&statuses](RemoteFetchStatus s) { statuses.push_back(s); });
    // 300 ms is longer than the 250 ms delay. If real time counted, this pass would finish in an
    // earlier frame than the other.
    if (slowMachine) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The player's count runs on across both passes, so only the difference from here is
    // meaningful.
    const std::uint64_t start = player_.FrameCount();
    // 15 frames of 1/60 s reach the delay; the answer lands in the 16th.
    ASSERT_TRUE(player_.RunUntil([&] { return !statuses.empty(); }, 100));
    EXPECT_EQ(player_.FrameCount() - start, 16u);
    EXPECT_EQ(statuses, std::vector<RemoteFetchStatus>{RemoteFetchStatus::Completed});
  }
}

TEST_F(RemoteConfigTest, OnTheRealClockTheResponseDelayPassesInRealTime) {
  service().SetValuesFile(WriteValues(R"({"k": "v"})"));
  service().SetResponseDelay(0.05);
  player_.SetClock(engine::Player::Clock::Real);
  std::vector<RemoteFetchStatus> statuses;
  service().FetchAsync(0.0, [&statuses](RemoteFetchStatus s) { statuses.push_back(s); });
  ASSERT_TRUE(service().WaitForResponse(kWait)) << "the worker answers without any frame";
  // The real clock lets the worker finish by itself, but the callback still needs a frame to run
  // in.
  player_.Step();
  EXPECT_EQ(statuses, std::vector<RemoteFetchStatus>{RemoteFetchStatus::Completed});
}

TEST_F(RemoteConfigTest, FetchStaysOpenUntilItsTimeOutAndAResetStopsItsWorkerAtOnce) {
  service().SetBehaviour(RemoteFetchBehaviour::NoAnswer);
  service().SetFetchTimeout(3600.0);
  int calls = 0;
  service().FetchAsync(0.0, [&calls](RemoteFetchStatus) { ++calls; });
  // A wait of zero only asks whether an answer is there and returns without blocking.
  EXPECT_FALSE(service().WaitForResponse(0.0));
  player_.RunFrames(30);
  EXPECT_TRUE(service().IsFetching());
  EXPECT_EQ(calls, 0);

  const auto started = std::chrono::steady_clock::now();
  RemoteConfig::ResetSharedRuntimeState();
  // The bound is loose for slow machines, yet far below the 3600 s time-out, so a reset that
  // waited for the worker to run out would fail.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << "the worker was not woken";
  EXPECT_FALSE(service().IsFetching());
  EXPECT_EQ(service().Settings().behaviour, RemoteFetchBehaviour::NoAnswer) << "settings survive a run's reset";
  // The dropped fetch must not call back later, not even as a cancellation.
  player_.RunFrames(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(RemoteConfigTest, CompletionPostedBeforeAResetIsDropped) {
  service().SetValuesFile(WriteValues(R"({"k": "v"})"));
  int calls = 0;
  service().FetchAsync(0.0, [&calls](RemoteFetchStatus) { ++calls; });
  // Makes sure the completion is already in the queue, so the reset has to disown a posted entry
  // and not just stop a worker.
  ASSERT_TRUE(service().WaitForResponse(kWait));
  RemoteConfig::ResetSharedRuntimeState();
  player_.Step();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(service().Activate());
  EXPECT_EQ(service().FetchCount(), 0);
}

TEST_F(RemoteConfigTest, SecondFetchWhileOneRunsIsRefusedOnALaterFrame) {
  service().SetValuesFile(WriteValues(R"({"k": "v"})"));
  std::vector<std::string> calls;
  // ToString needs no qualifier: the argument's type belongs to engine, so the compiler looks
  // there for it.
  service().FetchAsync(0.0, [&calls](RemoteFetchStatus s) { calls.push_back(std::string("first ") + ToString(s)); });
  engine::ScopedLogCapture log;
  service().FetchAsync(0.0, [&calls](RemoteFetchStatus s) { calls.push_back(std::string("second ") + ToString(s)); });
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(service().WaitForResponse(kWait));
  player_.Step();
  // The two hand-overs come from different threads; their order between themselves is not fixed.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"first Completed", "second Faulted"}));
  EXPECT_EQ(log.Count(LogType::Warning, "already running"), 1);
  // The refused call is not counted, and the first fetch goes on to deliver its values.
  EXPECT_EQ(service().FetchCount(), 1);
  EXPECT_TRUE(service().Activate());
  EXPECT_EQ(service().GetValue("k"), "v");
}

TEST_F(RemoteConfigTest, CompletionMayStartTheNextFetchAndTheLatestCompletedValuesWin) {
  const std::string first = WriteValues(R"({"k": "one", "gone": "x"})", "one.json");
  const std::string second = WriteValues(R"({"k": "two"})", "two.json");
  service().SetValuesFile(first);
  std::vector<RemoteFetchStatus> statuses;
  // The callback starts another fetch, so the service must have closed the first one before
  // calling it; otherwise the second would be refused as already running. The second fetch takes
  // its path from the SetValuesFile call made just before it.
  service().FetchAsync(60.0, [&](RemoteFetchStatus s) {
    statuses.push_back(s);
    service().SetValuesFile(second);
    service().FetchAsync(0.0, [&](RemoteFetchStatus s2) { statuses.push_back(s2); });
  });
  ASSERT_TRUE(service().WaitForResponse(kWait));
  player_.Step();
  ASSERT_TRUE(service().WaitForResponse(kWait));
  player_.Step();
  EXPECT_EQ(statuses, (std::vector<RemoteFetchStatus>{RemoteFetchStatus::Completed, RemoteFetchStatus::Completed}));
  EXPECT_EQ(service().FetchCount(), 2);
  // The second fetch passed 0, replacing the 60 of the first.
  EXPECT_EQ(service().LastCacheExpiration(), 0.0);
  EXPECT_TRUE(service().Activate());
  EXPECT_EQ(service().GetValue("k"), "two");
  EXPECT_EQ(service().GetValue("gone"), "") << "activation replaces the whole set";
}

TEST_F(RemoteConfigTest, DurationsMustBeFiniteAndNotNegative) {
  // NaN needs its own case because it compares false with everything, so a check for "less than
  // zero" alone would let it through.
  const double bad[] = {-0.1, std::numeric_limits<double>::infinity(), std::nan("")};
  for (double d : bad) {
    EXPECT_THROW(service().SetResponseDelay(d), std::invalid_argument) << d;
    EXPECT_THROW(service().SetFetchTimeout(d), std::invalid_argument) << d;
    // Configure takes all settings at once and must refuse the whole set when one duration is bad.
    engine::RemoteConfigSettings s;
    s.fetchTimeoutSeconds = d;
    EXPECT_THROW(service().Configure(s), std::invalid_argument) << d;
  }
  EXPECT_EQ(service().Settings().responseDelaySeconds, 0.0) << "a refused setting changes nothing";
  EXPECT_EQ(service().Settings().fetchTimeoutSeconds, kWait);
}

TEST_F(RemoteConfigTest, FullResetRestoresTheDefaultSettings) {
  service().SetValuesFile("/somewhere.json");
  service().SetBehaviour(RemoteFetchBehaviour::Fail);
  RemoteConfig::ResetShared();
  // Compared with a default-constructed struct, so the test repeats no numbers. SetUp had changed
  // both durations, so equality shows that the reset restored them.
  const engine::RemoteConfigSettings defaults;
  EXPECT_EQ(service().Settings().valuesFile, "");
  EXPECT_EQ(service().Settings().behaviour, RemoteFetchBehaviour::Answer);
  EXPECT_EQ(service().Settings().responseDelaySeconds, defaults.responseDelaySeconds);
  EXPECT_EQ(service().Settings().fetchTimeoutSeconds, defaults.fetchTimeoutSeconds);
}

TEST(RemoteValuesTextTest, TopLevelMembersAreTheValuesAndOtherDocumentsAreRefusedWithTheReason) {
  // A leftover entry shows that parsing replaces the map and does not add to it.
  std::map<std::string, std::string> values{{"stale", "x"}};
  std::string problem;
  ASSERT_TRUE(engine::ParseRemoteValues(R"({"s": "text", "n": 2, "o": {"a": [1]}, "gone": null})", values, problem));
  const std::map<std::string, std::string> served{{"s", "text"}, {"n", "2"}, {"o", R"({"a":[1]})"}};
  EXPECT_EQ(values, served);

  struct Case {
    const char* text;
    const char* problem;
  };
  for (const Case& c : {Case{"[1, 2]", "is not a JSON object"}, Case{"\"k\"", "is not a JSON object"},
                        Case{"{\"k\": ", "is not JSON"}, Case{"", "is not JSON"}}) {
    // Refilled in each pass, so an empty map afterwards proves that this failing call cleared it.
    values = {{"stale", "x"}};
    problem.clear();
    EXPECT_FALSE(engine::ParseRemoteValues(c.text, values, problem)) << c.text;
    EXPECT_TRUE(values.empty()) << c.text;
    // rfind with position 0 can match only at the start, so this checks that the reason begins
    // with the expected words.
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.text << ": " << problem;
  }
  EXPECT_FALSE(engine::ParseRemoteValues(NestedMember(100000), values, problem)) << "nesting is bounded";
}

}  // namespace
