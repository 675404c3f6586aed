// The game's notifications and version check as the booted game holds them: the shipped presets in
// their priority order with their texts, the service waiting for the package, the reminders
// scheduled when the game goes to the background and cancelled when it comes back, and the game
// root running the application's version.

#include "content/notifications_content.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "content/daily_rewards_content.h"
#include "content/play/game_session.h"
#include "content/version_content.h"
#include "core/game/a_game.h"
#include "core/versioning/version_number.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/sdk/local_notifications.h"
#include "services/notifications/notifications_manager.h"
#include "services/notifications/zindle_daily_reward_notification.h"
#include "services/notifications/zindle_randomized_notification.h"
#include "services/version/version_checker.h"
#include "tests/support/game_session_fixture.h"

namespace {

using namespace zindle;

// Checks the notification presets and the version set-up from two sides. Three tests boot a whole
// session on the fixture's data directory and look at the services it holds: the preset list, what
// pausing and resuming the player does to the scheduled reminders, and the version checker's state
// after the start. The other two skip the session and call the content functions directly on a
// bare player, which lets them feed in broken preset texts and odd version strings.
class NotificationsContentTest : public test_support::GameSessionTest {};

TEST_F(NotificationsContentTest, TheShippedPresetsAreTheServicesListInTheirOrder) {
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  auto* manager = AGame::Service<NotificationsManager>();
  ASSERT_NE(manager, nullptr);
  const auto& list = manager->NotificationPresetsByPriority;
  ASSERT_EQ(list.size(), 3u);
  // The cast checks the kind together with the place: the daily reward preset has to be first in
  // the priority list, and any other kind there gives null.
  auto* daily = dynamic_cast<ZindleDailyRewardNotification*>(list[0].Notification.Get());
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->TimerID, content::kDailyRewardTimerID);
  EXPECT_EQ(daily->UniqueID, 1);
  EXPECT_EQ(daily->GetLocalizedTitleString(), "Your daily reward is ready!");
  // Entries 1 and 2 are the randomized ones; the fatal size check above keeps these indices in
  // range.
  for (std::size_t i = 1; i < 3; ++i) {
    auto* randomized = dynamic_cast<ZindleRandomizedNotification*>(list[i].Notification.Get());
    ASSERT_NE(randomized, nullptr) << i;
    EXPECT_EQ(randomized->ScheduleMode, ScheduleModes::OnSwitchToBackground);
    ASSERT_TRUE(randomized->TextSource);
    EXPECT_EQ(randomized->TextSource->Presets.size(), 3u);
    EXPECT_GT(list[i].MinSecondsFromOtherNotifications, 0);
  }
  EXPECT_EQ(list[1].Notification->TrackingID, "comeback_1d");
  // 0.25 has an exact binary form, so comparing floats for equality is sound here.
  EXPECT_EQ(list[2].ChanceToSkip, 0.25f);
}

TEST_F(NotificationsContentTest, TheBackgroundSchedulesTheRemindersWithTheLevelAndTheForegroundCancelsThem) {
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  engine::LocalNotifications& package = engine::LocalNotifications::Shared();
  ASSERT_TRUE(package.IsInitialized());
  EXPECT_TRUE(package.Scheduled().empty()) << "nothing is meant for the game start";
  // The list was empty just before, so whatever it holds after this call was scheduled by the
  // pause.
  engine::Player::Current()->SetApplicationPaused(true);
  ASSERT_GE(package.Scheduled().size(), 1u);
  for (const auto& n : package.Scheduled()) {
    // A "{[" left in a title or text would be a parameter, such as the level, that was not filled
    // in.
    EXPECT_EQ(n.content.title.find("{["), std::string::npos) << n.content.title;
    EXPECT_EQ(n.content.text.find("{["), std::string::npos) << n.content.text;
  }
  engine::Player::Current()->SetApplicationPaused(false);
  EXPECT_TRUE(package.Scheduled().empty());
}

TEST_F(NotificationsContentTest, APresetsFileThatDoesNotReadStopsTheStartNamingIt) {
  engine::Player player;
  // Each text breaks at a different point: JSON that ends after its first brace, a kind that does
  // not exist, a mode that does not exist, and a skip chance of 2, which no probability can be.
  for (const char* text : {"{", R"({"presets": [{"name": "A", "kind": "nothing", "id": 1, "mode": "OnGameStart",
                              "tracking": "a"}]})",
                           R"({"presets": [{"name": "B", "kind": "auto", "id": 1, "mode": "Sometimes", "tracking": "b",
                              "title": "t", "text": "x", "after_seconds": 5}]})",
                           R"({"presets": [{"name": "C", "kind": "auto", "id": 1, "mode": "OnGameStart", "tracking": "c",
                              "title": "t", "text": "x", "after_seconds": 5, "skip_chance": 2}]})"}) {
    try {
      content::RegisterNotificationPresets(text);
      // Reached when nothing was thrown. The failure is not fatal, so the remaining texts are
      // still tried.
      ADD_FAILURE() << "taken: " << text;
    } catch (const std::runtime_error& e) {
      // The message must name the file, so that a failed start points at what to correct. An
      // exception of another type is not caught here and fails the test.
      EXPECT_NE(std::string(e.what()).find("[GameContent] notifications/notifications.json: "), std::string::npos);
    }
  }
}

TEST_F(NotificationsContentTest, TheGameRootRunsTheApplicationsVersionOr010WhenItDoesNotRead) {
  for (const auto& [text, expected] : {std::pair{"1.4.2.7", "1.4.02.7"}, std::pair{"2.0", "2.0.00.0"},
                                       std::pair{"not a version", "0.1.00.0"}}) {
    SCOPED_TRACE(text);
    engine::Player player;
    engine::GameObject::Create("root")->AddComponent<DefaultGame>();
    engine::Application::SetVersion(text);
    // The capture has to exist before the set-up runs, or the error it counts would be missed.
    engine::ScopedLogCapture log;
    content::SetUpGameVersion();
    EXPECT_EQ(VersionChecker::SavedVersionText(VersionNumber::Current()), expected);
    EXPECT_EQ(log.Count(engine::LogType::Error, "[GameContent] the application version"), *expected == '0' ? 1 : 0);
    // The provider and the application's version outlive this pass, so both are put back before
    // the next pair or test.
    VersionNumber::SetCurrentGameVersionProvider(nullptr);
    engine::Application::Reset();
  }
}

TEST_F(NotificationsContentTest, TheShippedRemoteVersionOffersNoUpdate) {
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  EXPECT_EQ(VersionChecker::SavedVersionText(VersionNumber::Current()), "0.1.00.0");
  const auto* checker = engine::FindObjectOfType<VersionChecker>();
  ASSERT_NE(checker, nullptr);
  EXPECT_FALSE(checker->PromptedThisRun());
  EXPECT_EQ(checker->GrantedReward(), nullptr);
}

}  // namespace
