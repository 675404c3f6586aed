/*
 * Records events on the shared analytics object and reads back the JSON lines it writes to a file
 * in a temporary folder. Lines wait in memory until a pause, a quit, an explicit flush, a full
 * queue or the end of the player, so tests trigger one of these before they call ReadLines. A
 * manual clock fixes the time stamps and the player supplies the engine time for the engagement
 * report. The data path, the clock and the analytics object are global, so the fixture sets them
 * before each test and puts them back afterwards.
 */
#include "platform/sdk/analytics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/player.h"

namespace {

using engine::Analytics;

// Uses ordered_json because plain json sorts its keys, which would hide the order of the
// parameters in the file. A missing file gives an empty list; a line that is not valid JSON makes
// parse throw.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& path) {
  std::vector<nlohmann::ordered_json> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::ordered_json::parse(line));
  return out;
}

class AnalyticsSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "analytics-sdk-XXXXXX").string();
    // mkdtemp writes the generated name over the X characters, so it needs the writable buffer of
    // the string, and pattern holds the real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Clock::SetSource(clock);
    Analytics::ResetShared();
  }
  void TearDown() override {
    // The player goes first because its end writes the waiting lines, and the folder must still
    // exist for that. The error_code form of remove_all keeps a failed deletion from throwing.
    player.reset();
    Analytics::ResetShared();
    engine::Clock::SetSource(nullptr);
    engine::Application::SetPersistentDataPath("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path File() const { return dir / Analytics::kFileName; }

  std::filesystem::path dir;
  std::shared_ptr<engine::ManualClock> clock =
      std::make_shared<engine::ManualClock>(engine::clock_ticks::UnixEpoch + 1'700'000'000LL * engine::clock_ticks::PerSecond);
  std::unique_ptr<engine::Player> player = std::make_unique<engine::Player>();
  Analytics& sdk = Analytics::Shared();
};

TEST_F(AnalyticsSdkTest, EachShapeBecomesOneJsonLineWithItsParametersInOrderAndTheTime) {
  sdk.LogEvent("plain");
  // The value is larger than 32 bits can hold, so a narrowed count would show up in the file.
  sdk.LogEvent("count", "n", std::int64_t{5000000000});
  sdk.LogEvent("ratio", "r", 0.5);
  sdk.LogEvent("named", "who", std::string("x"));
  sdk.LogEvent("many", {{"zeta", std::int64_t{1}}, {"alpha", std::string("a")}, {"mid", 2.5}});
  sdk.SetUserProperty("max_interstitial_tokens", "15");
  sdk.SetCurrentScreen("Main", "MainScreen");
  EXPECT_FALSE(std::filesystem::exists(File())) << "lines wait for a pause or quit";
  sdk.OnApplicationPause(true);

  const auto lines = ReadLines(File());
  // Seven calls were made; the eighth line is the engagement report that the pause adds.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0]["event"], "plain");
  EXPECT_TRUE(lines[0]["params"].empty());
  EXPECT_EQ(lines[0]["time"], "2023-11-14T22:13:20.000Z");
  EXPECT_EQ(lines[1]["params"]["n"], 5000000000LL);
  EXPECT_EQ(lines[2]["params"]["r"], 0.5);
  EXPECT_EQ(lines[3]["params"]["who"], "x");
  std::vector<std::string> order;
  for (const auto& [k, v] : lines[4]["params"].items()) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(lines[5]["user_property"], "max_interstitial_tokens");
  EXPECT_EQ(lines[5]["value"], "15");
  EXPECT_EQ(lines[6]["screen"], "Main");
  EXPECT_EQ(lines[6]["class"], "MainScreen");
  EXPECT_EQ(lines[7]["event"], Analytics::kEngagementEvent);
}

// Time in the report is in milliseconds and starts again after each one: 4 frames of 0.5 s give
// 2000, the 10 frames in the background add nothing, and 2 more frames give 1000 at the quit.
TEST_F(AnalyticsSdkTest, TheEngagementReportCountsForegroundEngineTimeBetweenPauses) {
  player->SetManualDelta(0.5f);
  sdk.LogEvent("start");
  player->RunFrames(4);  // 2 s in the foreground
  sdk.OnApplicationPause(true);
  player->RunFrames(10);  // in the background: not counted
  sdk.OnApplicationPause(false);
  player->RunFrames(2);
  sdk.OnApplicationQuit();

  std::vector<std::int64_t> reported;
  for (const auto& line : ReadLines(File())) {
    if (line["event"] == Analytics::kEngagementEvent) reported.push_back(line["params"][Analytics::kEngagementParameter]);
  }
  EXPECT_EQ(reported, (std::vector<std::int64_t>{2000, 1000}));
}

TEST_F(AnalyticsSdkTest, TheFileGrowsAcrossRuns) {
  sdk.LogEvent("first run");
  sdk.OnApplicationQuit();
  // Stands for a new start of the program: the object forgets its state, but the file stays and is
  // appended to. The line between the two events is the engagement report of the first quit.
  Analytics::ResetShared();
  sdk.LogEvent("second run");
  player.reset();  // a torn-down player writes what waits
  const auto lines = ReadLines(File());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "first run");
  EXPECT_EQ(lines[2]["event"], "second run");
}

// The parent folder does not exist and is not created, so Flush returns false. The waiting lines
// are dropped all the same, while Lines() still holds both.
TEST_F(AnalyticsSdkTest, AFileThatCannotBeWrittenIsLoggedOnceAndTheGameGoesOn) {
  sdk.SetFilePath(dir / "missing-folder" / "analytics.jsonl");
  sdk.LogEvent("lost");
  EXPECT_FALSE(sdk.Flush());
  sdk.LogEvent("lost too");
  EXPECT_FALSE(sdk.Flush());
  EXPECT_EQ(sdk.PendingLineCount(), 0u) << "nothing piles up in memory";
  EXPECT_EQ(sdk.Lines().size(), 2u);
}

TEST_F(AnalyticsSdkTest, ManyWaitingLinesAreWrittenWithoutWaitingForAPause) {
  for (std::size_t i = 0; i < Analytics::kFlushThreshold; ++i) sdk.LogEvent("e");
  EXPECT_EQ(ReadLines(File()).size(), Analytics::kFlushThreshold);
  EXPECT_EQ(sdk.PendingLineCount(), 0u);
}

TEST_F(AnalyticsSdkTest, TheDependencyCheckAnswersInALaterFrame) {
  std::optional<engine::AnalyticsDependencyStatus> answer;
  sdk.SetDependencyStatus(engine::AnalyticsDependencyStatus::Unavailable);
  sdk.CheckAndFixDependenciesAsync([&](engine::AnalyticsDependencyStatus s) { answer = s; });
  EXPECT_FALSE(answer);
  player->Step();
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, engine::AnalyticsDependencyStatus::Unavailable);
}

}  // namespace
