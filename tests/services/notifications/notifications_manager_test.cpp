/*
 * Drives the notifications manager against a recording package, so most expectations compare a
 * list of call strings. The manager asks its presets for a setup, filters them by mode, spacing
 * and chance, then reads their texts and passes them to the package. The tests play the engine and
 * the package: they wake the manager, pause it and emit the package's signals. Scheduling and
 * cancelling depend on the package's initialised flag, which a test either sets directly or raises
 * together with the signal through InitializePackage.
 */
#include "services/notifications/notifications_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "services/notifications/local_notification_preset.h"
#include "services/notifications/zindle_notifications_manager.h"
#include "tests/services/notifications/notifications_test_support.h"
#include "tests/support/loaded_save_data.h"

namespace {

using notifications_test::FakePackage;
using notifications_test::ScriptedPreset;
using zindle::DateTime;
using zindle::DateTimeKind;
using zindle::NotificationsManager;
using zindle::ScheduleModes;
using zindle::ScheduleSetup;
using zindle::ScheduleTypes;
using Calls = std::vector<std::string>;

constexpr ScheduleModes kBackground = ScheduleModes::OnSwitchToBackground;
constexpr ScheduleModes kStart = ScheduleModes::OnGameStart;

// Reachable for the tests: the protected hooks are the engine's and the package's to call.
class TestManager : public NotificationsManager {
 public:
  using NotificationsManager::OnApplicationPause;
};
// Adds nothing of its own; the wait for the save data under test comes from the base class.
class TestZindleManager : public zindle::ZindleNotificationsManager {};

class NotificationsManagerTest : public test_support::LoadedSaveDataTest {
 protected:
  // The fixture owns the preset and the manager's entry gets a bare pointer. Growth of the vector
  // moves the owning pointers but not the presets, so pointers handed out earlier stay valid. The
  // presets share one read log, which shows the order of text reads across them.
  ScriptedPreset* Preset(int id, ScheduleModes mode, std::optional<ScheduleSetup> setup) {
    presets.push_back(std::make_unique<ScriptedPreset>(id, mode, setup));
    presets.back()->reads = &reads;
    return presets.back().get();
  }
  // Builds the manager on an inactive object because activation is what wakes it: the package, the
  // enabled flag and the entries must be in place by then, or it would start without them.
  template <class M = TestManager>
  M* Make(std::vector<zindle::NotificationProbability> entries, bool enabled = true) {
    auto* go = engine::GameObject::Create("notifications");
    go->SetActive(false);
    auto* m = go->AddComponent<M>();
    m->Package = &package;
    m->Enabled = enabled;
    m->NotificationPresetsByPriority = std::move(entries);
    go->SetActive(true);
    // Compared before the log is cleared, so a second call or a missing one gives false. The clear
    // lets a test start from an empty list.
    initialized = package.calls == Calls{"init"};
    package.calls.clear();
    return m;
  }
  // The flag goes up before the signal because the manager reacts inside Emit and schedules
  // nothing while the package reports itself uninitialised.
  void InitializePackage() {
    package.initialized = true;
    package.calls.clear();
    package.OnInitialized.Emit();
  }
  engine::ReceivedNotification Click(int id) {
    engine::ReceivedNotification n;
    n.id = id;
    return n;
  }

  FakePackage package;
  // The last manager made asked the package to initialise, and nothing else.
  bool initialized = false;
  std::vector<std::unique_ptr<ScriptedPreset>> presets;
  std::vector<std::string> reads;
};

TEST_F(NotificationsManagerTest, WakingInitialisesThePackageAndItsInitialisationCancelsAllThenSchedulesTheGameStartPresets) {
  Make({{Preset(1, kStart, ScheduleSetup(60))}, {Preset(2, kBackground, ScheduleSetup(90))}});
  ASSERT_TRUE(package.options.has_value());
  EXPECT_TRUE(package.options->appHandlesReceivedNotifications);
  EXPECT_EQ(package.options->firstId, 0);
  EXPECT_FALSE(package.options->incrementalIds);
  EXPECT_TRUE(initialized);
  InitializePackage();
  // Cancelling comes first, otherwise it would also remove the notification just scheduled. Preset
  // 2 is absent because its mode is the background one.
  EXPECT_EQ(package.calls, (Calls{"cancel all", "once 60 #1 t1|x1"}));
  EXPECT_EQ(package.contents[0].badgeNumber, -1);
  EXPECT_TRUE(package.contents[0].buttons.empty());
}

TEST_F(NotificationsManagerTest, TheGamesManagerSchedulesItsStartOnlyOnceTheSaveDataHasLoaded) {
  Make<TestZindleManager>({{Preset(1, kStart, ScheduleSetup(60))}});
  InitializePackage();
  // Even the cancel is held back: a ready package is not enough until the save data has loaded as
  // well.
  EXPECT_TRUE(package.calls.empty());
  Load();
  EXPECT_EQ(package.calls, (Calls{"cancel all", "once 60 #1 t1|x1"}));
}

TEST_F(NotificationsManagerTest, GoingToTheBackgroundSchedulesItsPresetsAndComingBackCancelsThem) {
  auto* m = Make({{Preset(1, kStart, ScheduleSetup(60))},
                  {Preset(2, kBackground, ScheduleSetup(600))},
                  {Preset(3, ScheduleModes::DoNotSchedule, ScheduleSetup(30))},
                  {Preset(4, kBackground, ScheduleSetup(7200))}});
  InitializePackage();
  package.calls.clear();
  m->OnApplicationPause(true);
  // Preset 1 belongs to the game start and preset 3 to no moment, so neither appears. The others
  // keep the order of the entries.
  EXPECT_EQ(package.calls, (Calls{"once 600 #2 t2|x2", "once 7200 #4 t4|x4"}));
  package.calls.clear();
  m->OnApplicationPause(false);
  // Cancelling goes id by id over the background entries instead of through cancel all, which
  // leaves the game-start notification 1 pending.
  EXPECT_EQ(package.calls, (Calls{"cancel 2", "cancel 4"}));
}

// The spacing belongs to the later entry, and the comparison is strict on the absolute distance
// between first triggers. In the last row the distance is |30 - 60| = 30, which is below 31, so
// the entry is dropped although it would fire first.
TEST_F(NotificationsManagerTest, SpacingKeepsTheEarlierEntryAndDropsALaterOneThatWouldFireTooClose) {
  const struct {
    int secondTrigger;
    int minSpacing;
    bool kept;
  } cases[] = {
      {90, 60, false},  // |90 - 60| < 60
      {90, 30, true},   // |90 - 60| is not below 30
      {120, 60, true},  // exactly the spacing apart
      {60, 0, true},    // no spacing asked
      {30, 31, false},  // also before the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.secondTrigger << " with " << c.minSpacing);
    // Frees the presets of the previous pass. That is possible here because the manager pointing
    // at them was destroyed at the end of that pass.
    presets.clear();
    auto* m = Make({{Preset(1, kBackground, ScheduleSetup(60))},
                    {Preset(2, kBackground, ScheduleSetup(c.secondTrigger)), c.minSpacing}});
    package.initialized = true;
    package.calls.clear();
    m->RescheduleNotifications(kBackground);
    EXPECT_EQ(package.calls.size(), c.kept ? 2u : 1u);
    EXPECT_EQ(package.calls.front(), "once 60 #1 t1|x1");
    // The step after the destroy completes it, so the old manager is gone before the next pass
    // replaces the presets and reuses the package.
    engine::Destroy(m->GetGameObject());
    player->Step();
  }
}

// Entries 1 and 2 are chosen with triggers 100 and 1000. Entry 3 at 950 is only 50 from the
// second, and entry 4 at 150 is only 50 from the first, so both miss their spacing of 100. Entry 4
// is 850 away from the last chosen trigger, so comparing with that one alone would wrongly keep
// it.
TEST_F(NotificationsManagerTest, SpacingIsMeasuredAgainstEveryChosenTriggerWhateverItsType) {
  ScheduleSetup repeating(100);
  repeating.Type = ScheduleTypes::RepeatingAfterSeconds;
  repeating.IntervalSeconds = 3600;
  auto* m = Make({{Preset(1, kBackground, repeating)},
                  {Preset(2, kBackground, ScheduleSetup(1000))},
                  {Preset(3, kBackground, ScheduleSetup(950)), 100},
                  {Preset(4, kBackground, ScheduleSetup(150)), 100}});
  package.initialized = true;
  m->RescheduleNotifications(kBackground);
  EXPECT_EQ(package.calls, (Calls{"repeat 100/3600 #1 t1|x1", "once 1000 #2 t2|x2"}));
}

TEST_F(NotificationsManagerTest, AChanceToSkipOfZeroNeverSkipsAndOneAlwaysSkips) {
  // A fixed seed makes the draws the same on each run.
  engine::Random::InitState(7);
  auto* m = Make({{Preset(1, kBackground, ScheduleSetup(60)), 0, 0.0f}, {Preset(2, kBackground, ScheduleSetup(600)), 0, 1.0f}});
  package.initialized = true;
  for (int i = 0; i < 200; ++i) m->RescheduleNotifications(kBackground);
  int first = 0;
  for (const std::string& call : package.calls) first += call.find("#1") != std::string::npos ? 1 : 0;
  EXPECT_EQ(first, 200);
  // With 200 calls in total and 200 of them for #1, none can be for #2. The total also shows that
  // RescheduleNotifications itself sends no cancels.
  EXPECT_EQ(package.calls.size(), 200u);
}

TEST_F(NotificationsManagerTest, MissingPresetsAndPresetsThatAnswerNoneAreSkippedEverywhere) {
  // The three entries cover a null preset, one that answers no setup and an ordinary one. The null
  // entry must be passed over by scheduling, cancelling and lookup alike.
  auto* m = Make({{nullptr, 0, 0.0f}, {Preset(1, kBackground, std::nullopt)}, {Preset(2, kBackground, ScheduleSetup(60))}});
  package.initialized = true;
  m->RescheduleNotifications(kBackground);
  EXPECT_EQ(package.calls, (Calls{"once 60 #2 t2|x2"}));
  // No text is read for a preset that is not scheduled.
  EXPECT_EQ(reads, (Calls{"title 2", "text 2"}));
  package.calls.clear();
  m->CancelNotificationInMode(kBackground);
  // Cancelling goes by mode and not by what was scheduled, so preset 1 is cancelled although it
  // had answered none.
  EXPECT_EQ(package.calls, (Calls{"cancel 1", "cancel 2"}));
  // The null entry created no preset, so index 1 of the fixture's list is the preset with id 2.
  EXPECT_EQ(m->GetNotificationPresetByID(2), presets[1].get());
  EXPECT_EQ(m->GetNotificationPresetByID(9), nullptr);
}

TEST_F(NotificationsManagerTest, NothingIsScheduledOrCancelledWhileThePackageIsNotInitialised) {
  auto* m = Make({{Preset(1, kBackground, ScheduleSetup(60))}});
  package.calls.clear();
  m->OnApplicationPause(true);
  m->OnApplicationPause(false);
  // The direct call is held to the same condition as the pause hook, and it returns before any
  // text is read.
  m->ScheduleNotification(presets[0].get(), 60, std::nullopt);
  EXPECT_TRUE(package.calls.empty());
  EXPECT_TRUE(reads.empty());
}

TEST_F(NotificationsManagerTest, EachTypeGoesToItsOwnScheduleFormWithTheOptionsAsUserData) {
  auto* m = Make({});
  package.initialized = true;
  // The manager has no entries here: a preset can be scheduled directly without standing in the
  // priority list.
  ScriptedPreset* p = Preset(5, kBackground, std::nullopt);
  p->NotificationProfile = "reminders";
  // One day ahead keeps the dated forms clear of the check that skips triggers in the past.
  const std::int64_t tomorrow = engine::Clock::UtcNowTicks() + engine::clock_ticks::PerDay;
  const DateTime utc(tomorrow, DateTimeKind::Utc);
  const DateTime local(tomorrow, DateTimeKind::Local);
  const zindle::NotificationOptions data{{"source", "test"}};
  // Seconds and a date are passed in each call, and the type decides which of them reaches the
  // package. The single forms ignore the interval.
  m->ScheduleNotification(p, ScheduleTypes::SingleAfterSeconds, 60, utc, 0, data);
  m->ScheduleNotification(p, ScheduleTypes::SingleByDateTime, 60, utc, 0, std::nullopt);
  m->ScheduleNotification(p, ScheduleTypes::RepeatingAfterSeconds, 60, utc, 300, std::nullopt);
  m->ScheduleNotification(p, ScheduleTypes::RepeatingByDateTime, 60, local, 86400, std::nullopt);
  const std::string t = std::to_string(tomorrow);
  // The ticks arrive unchanged; the date's kind travels beside them as the u or l suffix and is
  // not converted.
  EXPECT_EQ(package.calls, (Calls{"once 60 #5 t5|x5", "once @" + t + "u #5 t5|x5", "repeat 60/300 #5 t5|x5",
                                  "repeat @" + t + "l/86400 #5 t5|x5"}));
  EXPECT_EQ(package.contents[0].userData, data);
  // Absent options become empty user data.
  EXPECT_TRUE(package.contents[1].userData.empty());
  EXPECT_EQ(package.contents[0].profile, "reminders");
  // A value that matches no schedule type throws instead of falling back to one of the four forms.
  EXPECT_THROW(m->ScheduleNotification(p, static_cast<ScheduleTypes>(4), 60, utc, 0, std::nullopt), std::out_of_range);
}

TEST_F(NotificationsManagerTest, AScheduleInThePastIsSkippedAndLogged) {
  auto* m = Make({});
  package.initialized = true;
  ScriptedPreset* p = Preset(6, kBackground, std::nullopt);
  const DateTime hourAgo(engine::Clock::UtcNowTicks() - engine::clock_ticks::PerHour, DateTimeKind::Utc);
  engine::ScopedLogCapture log;
  m->ScheduleNotification(p, -1, std::nullopt);
  m->ScheduleNotification(p, hourAgo, std::nullopt);
  m->ScheduleNotificationRepeating(p, -30, 60, std::nullopt);
  m->ScheduleNotificationRepeating(p, hourAgo, 60, std::nullopt);
  EXPECT_TRUE(package.calls.empty()) << testing::PrintToString(package.calls);
  // The time check precedes the text reads. That order matters for presets whose reads have side
  // effects, such as the randomized one, which would use up a pair on a notification that is not
  // sent.
  EXPECT_TRUE(reads.empty());
  // One warning for each of the four skipped calls, naming the preset's id.
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[NotificationsManager] notification 6"), 4);
  // Now is not the past.
  m->ScheduleNotification(p, 0, std::nullopt);
  EXPECT_EQ(package.calls.size(), 1u);
}

TEST_F(NotificationsManagerTest, AClickStoredBeforeAnyoneAskedIsReportedOnceAndLaterClicksAreNot) {
  // The null entry in front makes the lookup by clicked id step over it.
  auto* m = Make({{nullptr}, {Preset(3, kBackground, ScheduleSetup(60))}, {Preset(4, kBackground, ScheduleSetup(60))}});
  package.OnNotificationClicked.Emit(Click(3));
  std::vector<int> clicked;
  // The click with id 3 came before this request, so the callback runs at once, inside Then.
  m->WhenNotificationClicked().Then([&](const engine::Ref<zindle::ALocalNotificationPreset>& p) { clicked.push_back(p->UniqueID); });
  EXPECT_EQ(clicked, std::vector<int>{3});
  package.OnNotificationClicked.Emit(Click(4));
  EXPECT_EQ(clicked, std::vector<int>{3});
  ASSERT_TRUE(m->ClickedNotification().has_value());
  // The promise is settled by the first click, while the stored notification still follows the
  // latest one.
  EXPECT_EQ(m->ClickedNotification()->id, 4);
}

TEST_F(NotificationsManagerTest, AClickOnAnIdNoEntryKnowsResolvesNothingAndAKnownOneLaterDoes) {
  auto* m = Make({{Preset(3, kBackground, ScheduleSetup(60))}});
  bool resolved = false;
  m->WhenNotificationClicked().Then([&](const auto&) { resolved = true; });
  package.OnNotificationClicked.Emit(Click(99));
  // An unknown id leaves the promise pending. Rejecting or settling it here would lose the known
  // click that follows.
  EXPECT_FALSE(resolved);
  package.OnNotificationClicked.Emit(Click(3));
  EXPECT_TRUE(resolved);
}

TEST_F(NotificationsManagerTest, ThePushTokenIsSharedAndResolvesPromisesMadeBeforeAndAfterIt) {
  auto* m = Make({});
  std::string before;
  m->WhenPushTokenReceived().Then([&](const std::string& t) { before = t; });
  package.OnRegistrationIdReceived.Emit("local", "abc");
  EXPECT_EQ(before, "abc");
  EXPECT_EQ(NotificationsManager::PushToken(), "abc");
  // This manager was made after the token arrived and heard no signal, so its promise can be
  // resolved only from the shared token.
  auto* other = Make({});
  std::string after;
  other->WhenPushTokenReceived().Then([&](const std::string& t) { after = t; });
  EXPECT_EQ(after, "abc");
}

TEST_F(NotificationsManagerTest, ReceivedNotificationsAreKept) {
  auto* m = Make({});
  engine::ReceivedNotification n = Click(2);
  n.title = "hello";
  package.OnNotificationsReceived.Emit(std::vector<engine::ReceivedNotification>{n});
  ASSERT_EQ(m->ReceivedNotifications().size(), 1u);
  EXPECT_EQ(m->ReceivedNotifications()[0].title, "hello");
}

TEST_F(NotificationsManagerTest, WithEnabledOffNothingIsInitialisedScheduledOrReported) {
  auto* m = Make({{Preset(1, kBackground, ScheduleSetup(60))}}, false);
  // Empty options mean that Initialize was not called at all. The flag and the signal are then
  // raised by hand, so that the silence below comes from the manager being off and not from an
  // uninitialised package.
  EXPECT_FALSE(package.options.has_value());
  package.initialized = true;
  package.OnInitialized.Emit();
  m->OnApplicationPause(true);
  bool resolved = false;
  m->WhenNotificationClicked().Then([&](const auto&) { resolved = true; });
  package.OnNotificationClicked.Emit(Click(1));
  EXPECT_TRUE(package.calls.empty());
  EXPECT_FALSE(resolved);
}

TEST_F(NotificationsManagerTest, ADestroyedManagerNoLongerListensToThePackage) {
  auto* m = Make({{Preset(1, kStart, ScheduleSetup(60))}});
  engine::Destroy(m->GetGameObject());
  player->Step();
  InitializePackage();
  package.OnNotificationClicked.Emit(Click(1));
  // A manager still listening would have answered the initialisation with a cancel all and the
  // schedule of preset 1.
  EXPECT_TRUE(package.calls.empty());
}

// Truncation goes toward zero, so -1.5 gives -1 and not -2, and -0.9 gives 0, which counts as now
// and not as the past. Values beyond the int range stop at its ends and NaN becomes 0; converting
// them with a plain cast would be undefined behaviour.
TEST(ScheduleSetupTest, SecondsAreTruncatedTowardZeroAndClampedToTheIntRange) {
  const struct {
    double seconds;
    int expected;
  } cases[] = {{12030.9, 12030}, {-0.9, 0}, {-1.5, -1}, {1e12, std::numeric_limits<int>::max()},
               {-1e12, std::numeric_limits<int>::min()}, {std::nan(""), 0}};
  for (const auto& c : cases) {
    const ScheduleSetup s(c.seconds);
    EXPECT_EQ(s.FirstTriggerInSeconds, c.expected) << c.seconds;
    EXPECT_EQ(s.Type, ScheduleTypes::SingleAfterSeconds);
    EXPECT_EQ(s.IntervalSeconds, 0);
  }
}

}  // namespace
