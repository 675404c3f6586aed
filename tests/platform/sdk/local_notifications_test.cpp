/*
 * Runs the shared notification package through simulated app runs and checks which events it
 * raises and what its JSON file holds. The fixture gives each test its own directory and a clock
 * moved by hand, and records all four signals as strings in one list, so exact order can be
 * compared. Answers come on later frames: a test initialises, steps the player twice, then
 * schedules or inspects. Restart followed by Start stands for closing and reopening the app, where
 * only the file carries state across.
 */
#include "platform/sdk/local_notifications.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/serialization/json.h"

namespace {

using engine::LocalNotifications;
using engine::NotificationContent;
namespace ticks = engine::clock_ticks;

// 1,700,000,000 s after the Unix epoch is 2023-11-14 22:13:20 UTC, so a notification 60 s later
// must be written as 22:14:20.
constexpr std::int64_t kStart = ticks::UnixEpoch + 1'700'000'000LL * ticks::PerSecond;

// The text is built from the id, so Content(5) carries "text 5" and a test can tell whose content
// came back.
NotificationContent Content(int id, std::string title = "T") {
  NotificationContent c;
  c.id = id;
  c.title = std::move(title);
  c.text = "text " + std::to_string(id);
  c.userData = {{"k", "v"}};
  c.profile = "default";
  return c;
}

class LocalNotificationsTest : public ::testing::Test {
 protected:
  // The sdk reference is bound before SetUp runs, so ResetShared must clear that same object in
  // place. The path and the clock are set first, so the package starts from this test's values.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "local-notifications-XXXXXX").string();
    // mkdtemp replaces the six X characters in the buffer itself, so the pattern has to be
    // writable and dir can be taken only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Clock::SetSource(clock);
    LocalNotifications::ResetShared();
    sdk.OnInitialized.Connect(this, engine::SlotId{1}, [this] { events.push_back("initialized"); });
    sdk.OnNotificationClicked.Connect(this, engine::SlotId{2}, [this](const engine::ReceivedNotification& n) {
      events.push_back("clicked " + std::to_string(n.id) + " " + n.title);
    });
    sdk.OnNotificationsReceived.Connect(this, engine::SlotId{3}, [this](const std::vector<engine::ReceivedNotification>& list) {
      std::string e = "received";
      // One event stands for the whole delivery: ids 1 and 2 together give "received 1 2", while
      // two deliveries would give two entries.
      for (const auto& n : list) e += " " + std::to_string(n.id);
      events.push_back(e);
    });
    sdk.OnRegistrationIdReceived.Connect(this, engine::SlotId{4}, [this](const std::string& provider, const std::string& id) {
      // Only whether the id is empty is recorded, so the tests do not depend on its actual value.
      events.push_back("token " + provider + " " + (id.empty() ? "empty" : "set"));
    });
  }
  // The handlers capture this fixture but the package is shared between tests, so they are
  // disconnected before the fixture dies. Clock source and data path are process-wide as well and
  // are put back for the next test.
  void TearDown() override {
    sdk.OnInitialized.DisconnectAll(this);
    sdk.OnNotificationClicked.DisconnectAll(this);
    sdk.OnNotificationsReceived.DisconnectAll(this);
    sdk.OnRegistrationIdReceived.DisconnectAll(this);
    player.reset();
    LocalNotifications::ResetShared();
    engine::Clock::SetSource(nullptr);
    engine::Application::SetPersistentDataPath("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::filesystem::path File() const { return dir / LocalNotifications::kFileName; }
  // Reads the disk on each call, so a check sees what was written and not what the package holds
  // in memory. The file must exist, because the result is dereferenced.
  engine::json::Json ReadFile() const { return engine::json::Parse(*engine::json::ReadFile(File())); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // following Start reads it.
  void WriteFile(const std::string& text) const { std::ofstream(File()) << text; }

  // Initialises and steps the frame that delivers the package's answers.
  void Start() {
    sdk.Initialize({});
    player->Step();
    player->Step();
  }
  // A new run: the package forgets everything but the file.
  void Restart() {
    // The signal connections outlive Reset: later tests still record events after it without
    // connecting again.
    sdk.Reset();
    events.clear();
  }

  std::filesystem::path dir;
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(kStart);
  std::unique_ptr<engine::Player> player = std::make_unique<engine::Player>();
  LocalNotifications& sdk = LocalNotifications::Shared();
  std::vector<std::string> events;
};

TEST_F(LocalNotificationsTest, InitialisationIsReportedOnALaterFrameThenTheRegistrationId) {
  sdk.Initialize({});
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_TRUE(events.empty());
  player->Step();
  player->Step();
  EXPECT_TRUE(sdk.IsInitialized());
  // Comparing the whole list fixes the order as well as the content, and fails on an extra event.
  EXPECT_EQ(events, (std::vector<std::string>{"initialized", "token local set"}));
  ASSERT_TRUE(sdk.Options().has_value());
  EXPECT_TRUE(sdk.Options()->appHandlesReceivedNotifications);
}

TEST_F(LocalNotificationsTest, TheFourScheduleFormsAreWrittenWithTheirUtcTimes) {
  Start();
  clock->SetLocalOffsetTicks(2 * ticks::PerHour);
  sdk.ScheduleOnce(60, Content(1));
  sdk.ScheduleRepeating(120, 3600, Content(2));
  // True marks the ticks as UTC, so the two-hour offset leaves them alone. Entry 4 passes local
  // ticks two hours later and must end at the same instant, kStart plus one day.
  sdk.ScheduleOnce(engine::NotificationDate{kStart + ticks::PerDay, true}, Content(3));
  // Local 12:00 at UTC+2 is 10:00 UTC.
  sdk.ScheduleRepeating(engine::NotificationDate{kStart + ticks::PerDay + 2 * ticks::PerHour, false}, 86400, Content(4));

  const engine::json::Json file = ReadFile();
  ASSERT_EQ(file["scheduled"].size(), 4u);
  const struct {
    int id;
    std::int64_t fireAt;
    int interval;
  } expected[] = {{1, kStart + 60 * ticks::PerSecond, 0},
                  {2, kStart + 120 * ticks::PerSecond, 3600},
                  {3, kStart + ticks::PerDay, 0},
                  {4, kStart + ticks::PerDay, 86400}};
  // Matching by index relies on the file keeping the order in which the entries were scheduled.
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& e = file["scheduled"][i];
    EXPECT_EQ(e["id"], expected[i].id);
    EXPECT_EQ(e["fireAtTicks"], expected[i].fireAt);
    EXPECT_EQ(e["intervalSeconds"], expected[i].interval);
    // Content sets no badge, so -1 is what an unset badge is written as.
    EXPECT_EQ(e["badge"], -1);
    EXPECT_EQ(e["userData"]["k"], "v");
  }
  EXPECT_EQ(file["scheduled"][0]["fireAt"], "2023-11-14T22:14:20.000Z");
}

TEST_F(LocalNotificationsTest, NothingIsScheduledOrCancelledBeforeTheInitialisation) {
  sdk.Initialize({});
  sdk.ScheduleOnce(60, Content(1));
  EXPECT_TRUE(sdk.Scheduled().empty());
  player->Step();
  player->Step();
  sdk.ScheduleOnce(60, Content(1));
  // Reset leaves the file alone, and CancelAll on the uninitialised package must do so too. The
  // single entry found after the next start can only have come from disk.
  sdk.Reset();  // a package that has not initialised again
  sdk.CancelAll();
  sdk.Initialize({});
  player->Step();
  player->Step();
  EXPECT_EQ(sdk.Scheduled().size(), 1u);
}

TEST_F(LocalNotificationsTest, CancelOneCancelAllAndASecondScheduleOfAnIdReplacesTheFirst) {
  Start();
  sdk.ScheduleOnce(60, Content(1, "first"));
  sdk.ScheduleOnce(90, Content(2));
  sdk.ScheduleOnce(30, Content(1, "second"));
  ASSERT_EQ(sdk.Scheduled().size(), 2u);
  // Replacing id 1 moves it behind id 2, so the list is in order of scheduling, not of id or fire
  // time (90 s, then 30 s).
  EXPECT_EQ(sdk.Scheduled()[1].content.title, "second");
  sdk.Cancel(2);
  ASSERT_EQ(ReadFile()["scheduled"].size(), 1u);
  EXPECT_EQ(ReadFile()["scheduled"][0]["id"], 1);
  sdk.CancelAll();
  EXPECT_TRUE(ReadFile()["scheduled"].empty());
}

TEST_F(LocalNotificationsTest, WhatIsScheduledSurvivesARunAndWhatFiredMeanwhileIsReceivedAtStart) {
  Start();
  sdk.ScheduleOnce(60, Content(1));
  sdk.ScheduleRepeating(30, 100, Content(2));
  sdk.ScheduleOnce(3600, Content(3));
  Restart();
  // At 250 s the one-off at 60 s has passed, the repeat has passed at 30, 130 and 230 s, and the
  // one at 3600 s is still ahead. The repeat is nevertheless reported once.
  clock->AdvanceSeconds(250);
  Start();
  EXPECT_EQ(events, (std::vector<std::string>{"initialized", "received 1 2", "token local set"}));
  // The repeat moves to its next time after now: 30 + 3 x 100 s.
  ASSERT_EQ(sdk.Scheduled().size(), 2u);
  EXPECT_EQ(sdk.Scheduled()[0].content.id, 2);
  EXPECT_EQ(sdk.Scheduled()[0].fireAtTicks, kStart + 330 * ticks::PerSecond);
  EXPECT_EQ(sdk.Scheduled()[1].content.id, 3);
}

TEST_F(LocalNotificationsTest, ANotificationWhoseTimeComesWhileTheAppRunsIsReceived) {
  Start();
  sdk.ScheduleOnce(10, Content(5));
  events.clear();
  clock->AdvanceSeconds(9);
  player->Step();
  EXPECT_TRUE(events.empty());
  // This brings the clock to exactly 10 s, so a notification is due when the time equals its fire
  // time, not only after it.
  clock->AdvanceSeconds(1);
  player->Step();
  player->Step();
  EXPECT_EQ(events, (std::vector<std::string>{"received 5"}));
  EXPECT_TRUE(sdk.Scheduled().empty());
  ASSERT_EQ(sdk.Received().size(), 1u);
  EXPECT_EQ(sdk.Received()[0].text, "text 5");
}

TEST_F(LocalNotificationsTest, AScriptedClickIsReportedAtTheNextStartWithTheNotificationsContentOnce) {
  Start();
  sdk.ScheduleOnce(3600, Content(7, "come back"));
  Restart();
  // Called between runs, before initialisation, so the request has to go through the file to reach
  // the next start.
  sdk.ScriptClickOnNextStart(7);
  EXPECT_EQ(ReadFile()["clickOnNextStart"], 7);
  Start();
  // The title comes from the stored entry, which is clicked although its hour has not passed.
  EXPECT_EQ(events, (std::vector<std::string>{"initialized", "clicked 7 come back", "token local set"}));
  // The request is removed once served; otherwise the start below would report the click again.
  EXPECT_FALSE(ReadFile().contains("clickOnNextStart"));
  Restart();
  Start();
  EXPECT_EQ(events, (std::vector<std::string>{"initialized", "token local set"}));
}

TEST_F(LocalNotificationsTest, AFileThatDoesNotReadIsKeptAsideAndThePackageStartsEmpty) {
  // One text is broken JSON; the others parse but have a wrong root or a member of the wrong type.
  // All must end the same way.
  for (const char* text : {"{not json", "[1,2]", R"({"scheduled": 5})", R"({"clickOnNextStart": "x"})"}) {
    SCOPED_TRACE(text);
    Restart();
    // Without this, a backup left by the previous pass would satisfy the existence check.
    std::filesystem::remove(dir / "notifications.json.bkp");
    WriteFile(text);
    Start();
    EXPECT_TRUE(sdk.Scheduled().empty());
    ASSERT_TRUE(std::filesystem::exists(dir / "notifications.json.bkp"));
    std::ifstream in(dir / "notifications.json.bkp");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    // The next write replaces the bad file with a good one.
    sdk.ScheduleOnce(60, Content(1));
    EXPECT_EQ(ReadFile()["scheduled"].size(), 1u);
  }
}

TEST_F(LocalNotificationsTest, AnEntryThatDoesNotReadIsLeftOutAndTheOthersKept) {
  // An hour ahead, so that the good entries are still scheduled after the start and have not
  // fired.
  const std::string later = std::to_string(kStart + ticks::PerHour);
  // Entries 1 and 6 are good, and 1 shows that id and time suffice. The others have a text id, no
  // time, a negative time and a userData value that is not a string.
  WriteFile(R"({"scheduled": [{"id": 1, "fireAtTicks": )" + later + R"(},)" +
            R"({"id": "two", "fireAtTicks": )" + later + R"(},)" + R"({"id": 3},)" +
            R"({"id": 4, "fireAtTicks": -5},)" + R"({"id": 5, "fireAtTicks": )" + later +
            R"(, "userData": {"a": 1}},)" + R"({"id": 6, "fireAtTicks": )" + later + R"(, "intervalSeconds": 60}]})");
  Start();
  ASSERT_EQ(sdk.Scheduled().size(), 2u);
  EXPECT_EQ(sdk.Scheduled()[0].content.id, 1);
  EXPECT_EQ(sdk.Scheduled()[1].content.id, 6);
}

TEST_F(LocalNotificationsTest, TheWrittenFileReadsBackToWhatWasScheduled) {
  Start();
  // Non-ASCII letters and quotes make the title depend on correct escaping in both directions.
  NotificationContent c = Content(9, "ünïcode \"quoted\"");
  c.buttons = {"Play"};
  sdk.ScheduleRepeating(60, 120, c);
  engine::NotificationsFile back;
  std::string problem;
  ASSERT_TRUE(engine::ParseNotificationsFile(*engine::json::ReadFile(File()), back, problem)) << problem;
  ASSERT_EQ(back.scheduled.size(), 1u);
  const auto& n = back.scheduled[0];
  EXPECT_EQ(n.content.title, c.title);
  EXPECT_EQ(n.content.userData, c.userData);
  EXPECT_EQ(n.content.buttons, c.buttons);
  EXPECT_EQ(n.content.profile, "default");
  EXPECT_EQ(n.intervalSeconds, 120);
  EXPECT_EQ(n.fireAtTicks, kStart + 60 * ticks::PerSecond);
}

TEST_F(LocalNotificationsTest, AnAbsurdIntervalOrDateIsRefused) {
  Start();
  sdk.ScheduleRepeating(60, -1, Content(1));
  // The largest tick value stands for a date too far out to accept. Both refusals are silent to
  // the caller: an exception would fail the test.
  sdk.ScheduleOnce(engine::NotificationDate{ticks::Max, true}, Content(2));
  EXPECT_TRUE(sdk.Scheduled().empty());
}

TEST_F(LocalNotificationsTest, WithoutAUsableDataDirectoryThePackageWorksInMemoryAndSaysSo) {
  // A regular file stands where a parent directory is needed, so the data directory cannot be
  // created whatever rights the test runs with.
  const std::filesystem::path notADirectory = dir / "file";
  std::ofstream(notADirectory) << "x";
  engine::Application::SetPersistentDataPath((notADirectory / "data").string());
  engine::ScopedLogCapture log;
  Start();
  sdk.ScheduleOnce(60, Content(1));
  sdk.ScheduleOnce(90, Content(2));
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(sdk.Scheduled().size(), 2u);
  // Two schedules give one message, so the failure is reported once and not on each call.
  EXPECT_EQ(log.Count(engine::LogType::Error, "[LocalNotifications] cannot write what is scheduled"), 1);
}

}  // namespace
