// The level road frame by frame: the first level at start, stages following each other, the
// completion with its claim, the restart window after a miss, skip and back, levels following
// levels through the cycle mapping, the saved place, and the gift record.

#include "gameplay/level_manager/level_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/events/event_after_level_result.h"
#include "gameplay/events/event_aim_result.h"
#include "gameplay/events/event_final_stage_reached.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/events/event_level_completed.h"
#include "gameplay/events/event_level_restarted.h"
#include "gameplay/events/event_level_will_change.h"
#include "gameplay/events/event_missed_goal.h"
#include "gameplay/events/event_reset_stage.h"
#include "gameplay/events/event_revive_offer_result.h"
#include "gameplay/events/event_shot_result.h"
#include "gameplay/events/event_shot_triggered.h"
#include "gameplay/events/event_skip_level.h"
#include "gameplay/events/event_stage_begin.h"
#include "gameplay/characters/animator_celebration_behaviour.h"
#include "gameplay/level_manager/level_reward_definitions.h"
#include "gameplay/level_manager/level_windows.h"
#include "gameplay/levels/level.h"
#include "gameplay/levels/levels_list.h"
#include "gameplay/levels/stage.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/serialization/serializer.h"
#include "tests/gameplay/root/root_test_support.h"


namespace {

using namespace zindle;

// Records the requests and keeps their callbacks for the test to answer.
class FakeLevelWindows final : public ILevelWindows {
 public:
  // The contexts pile up, but only the newest callback is kept. Nothing is answered here, so the
  // manager waits until the test calls the callback.
  void RequestRestartLevel(const RestartLevelContext& context, RestartClosed onClosed) override {
    restartContexts.push_back(context);
    restartClosed = std::move(onClosed);
  }
  void RequestAfterLevel(const AfterLevelRequest& request, AfterLevelClosed onClosed) override {
    afterLevelRequests.push_back(request);
    afterLevelClosed = std::move(onClosed);
  }
  std::vector<RestartLevelContext> restartContexts;
  RestartClosed restartClosed;
  std::vector<AfterLevelRequest> afterLevelRequests;
  AfterLevelClosed afterLevelClosed;
};

// The game's event bus as a list of lines, one per event, in the order raised.
class EventLog {
 public:
  // The handlers capture this and are not unregistered here, so the log must outlive the last
  // event on the bus. The slot numbers tell its handlers apart and must stay unique within the
  // log.
  explicit EventLog(EventAggregator& bus) : _bus(bus) {
    Listen<EventLevelWillChange>(1, [this](EventLevelWillChange& e) {
      Add("will-change " + std::to_string(e.NewLevelIndex) + (e.PrevLevel == nullptr ? " first" : ""));
    });
    Listen<EventLevelChanged>(2, [this](EventLevelChanged& e) { Add("changed " + std::to_string(e.LevelIndex)); });
    Listen<EventResetStage>(3, [this](EventResetStage& e) { Add("reset " + StageName(e.Stage)); });
    Listen<EventStageBegin>(4, [this](EventStageBegin& e) {
      Add("begin " + std::to_string(e.LevelIndex) + "/" + std::to_string(e.StageIndex));
    });
    Listen<EventFinalStageReached>(5, [this](EventFinalStageReached&) { Add("final"); });
    Listen<EventAimResult>(6, [this](EventAimResult& e) { Add(e.Canceled ? "aim canceled" : "aim"); });
    Listen<EventShotTriggered>(7, [this](EventShotTriggered&) { Add("shot"); });
    Listen<EventGoalScored>(8, [this](EventGoalScored& e) { Add("goal " + std::to_string(e.StageIndex)); });
    Listen<EventMissedGoal>(9, [this](EventMissedGoal&) { Add("miss"); });
    Listen<EventShotResult>(10, [this](EventShotResult& e) { Add(e.IsSuccess ? "result success" : "result miss"); });
    Listen<EventLevelCompleted>(11, [this](EventLevelCompleted& e) { Add("completed " + std::to_string(e.LevelIndex)); });
    Listen<EventLevelRestarted>(12, [this](EventLevelRestarted&) { Add("restarted"); });
    Listen<EventReviveOfferResult>(13, [this](EventReviveOfferResult& e) {
      Add("revive " + std::to_string(e.StageIndex) + "/" + std::to_string(e.LevelStageCount) +
          (e.WatchedVideo ? " watched" : "") + (e.WasVideoAvailable ? " available" : ""));
    });
    Listen<EventSkipLevel>(14, [this](EventSkipLevel& e) { Add("skip " + std::to_string(e.LevelIndex)); });
    Listen<EventAfterLevelResult>(15, [this](EventAfterLevelResult&) { Add("after-level result"); });
  }

  // Empties the log as it returns it, so each expectation covers just the events since the call
  // before.
  std::vector<std::string> Take() { return std::exchange(_lines, {}); }

 private:
  template <class T, class F>
  void Listen(engine::SlotId slot, F f) {
    // The pair of this and slot identifies the subscription, which lets many lambdas belong to one
    // log.
    _bus.Register<T>(EventHandler<T>(this, slot, std::move(f)), HandlerPriority::Normal);
  }
  static std::string StageName(Stage* stage) { return stage == nullptr ? "none" : stage->GetGameObject()->Name(); }
  void Add(std::string line) { _lines.push_back(std::move(line)); }

  EventAggregator& _bus;
  std::vector<std::string> _lines;
};

// A test first calls MakeLevels and sets up the campaign record, then makes the manager, because
// the manager's start reads both. After that it plays with Shoot or Cheat, answers the fake
// windows by hand, and compares the event log, the shared variables and the saved record. Frames
// last 0.25 s, so the limits given to StepUntil count quarter seconds.
class LevelManagerTest : public roottest::RootTest {
 protected:
  // Level i has stageCounts[i] stages; its object and stages are named after it.
  void SetUp() override {
    RootTest::SetUp();
    // RequestedSounds reads the shared mixer's history, so sounds from an earlier test must not
    // remain in it.
    engine::AudioMixer::ResetShared();
    ZindleGame::CreateInstance();
    LoadSaveData();
  }

  void TearDown() override {
    // The manager points at the list, and the log's handlers point at the log, so both are
    // released after the base teardown.
    manager = nullptr;
    RootTest::TearDown();
    log.reset();
    levels.reset();
  }

  // A bonus list shorter than the stage counts is fine: levels past its end are ordinary. {1, 1}
  // with {false, true} makes level 1 the bonus level.
  void MakeLevels(const std::vector<int>& stageCounts, std::vector<bool> bonus = {}) {
    std::vector<LevelReference> refs;
    for (std::size_t i = 0; i < stageCounts.size(); ++i) {
      const std::string guid = "guid-" + std::to_string(i);
      const std::string path = "levels/" + guid;
      const int stages = stageCounts[i];
      const bool isBonus = i < bonus.size() && bonus[i];
      // Runs when the level is loaded, after this loop pass is over, so it holds copies of its
      // values.
      engine::Resources::RegisterTemplate(path, [guid, stages, isBonus](engine::GameObject& root) {
        root.SetName(guid);
        auto* level = root.AddComponent<Level>();
        level->IsBonusLevel = isBonus;
        for (int s = 0; s < stages; ++s) {
          engine::GameObject* go = engine::GameObject::Create(guid + ".s" + std::to_string(s));
          go->GetTransform()->SetParent(root.GetTransform(), false);
          auto* st = go->AddComponent<Stage>();
          engine::GameObject* place = engine::GameObject::Create(guid + ".s" + std::to_string(s) + ".camera");
          place->GetTransform()->SetParent(go->GetTransform(), false);
          // Stage s has its camera place 10 * s along z, so stage 1 is at (0, 2, 10). Different
          // places let a test see that the camera really moved.
          place->GetTransform()->SetLocalPosition(glm::vec3(0.0f, 2.0f, 10.0f * static_cast<float>(s)));
          st->CameraPosition = place->GetTransform();
          level->Stages.emplace_back(st);
        }
      });
      refs.push_back(LevelReference{guid, path});
    }
    levels = std::make_unique<LevelsList>(refs);
  }

  // A manager linked to the test's variables, list and windows; its start runs in the next frame.
  void MakeManager(bool fakeWindows = true) {
    engine::GameObject* go = engine::GameObject::Create("LevelManager");
    // Inactive until the links are set, so that the manager wakes with them. What a test sets
    // after this helper still comes before the start, which waits for the next frame.
    go->SetActive(false);
    manager = go->AddComponent<LevelManager>();
    manager->Levels = levels.get();
    manager->_currentLevelIndex = &levelIndex;
    manager->_currentStageIndex = &stageIndex;
    manager->_currentStageCount = &stageCount;
    manager->_currentStage = &stage;
    manager->_currentUnclaimedCoins = &unclaimed;
    manager->_isShotInProgress = &shotInProgress;
    if (fakeWindows) manager->SetLevelWindows(windows);
    go->SetActive(true);
    // Listening after the manager, the log hears a shot result before the manager acts on it.
    log = std::make_unique<EventLog>(*ZindleGame::EventAggregator());
  }

  void StartAndShowFirstLevel() {
    MakeManager();
    // A failed assertion leaves this helper only, and the test body goes on.
    ASSERT_TRUE(StepUntil([&] { return manager->IsInitialized(); }, 20));
  }

  // What the ball reports along one shot (the ball itself is tested with its own part).
  void Shoot(bool goal) {
    EventAggregator* bus = ZindleGame::EventAggregator();
    // Taken once, before any event, so that all the events of the shot name the same stage even if
    // a listener changes the current one.
    Stage* current = stage.Value().Get();
    bus->Trigger(EventAimResult(current, levelIndex.Value(), stageIndex.Value(), false));
    bus->Trigger(EventShotTriggered());
    if (goal) {
      bus->Trigger(EventGoalScored(stageIndex.Value(), current));
    } else {
      bus->Trigger(EventMissedGoal(current, levelIndex.Value(), stageIndex.Value()));
    }
    // The manager acts on this event within the call. After a goal before the last stage, the next
    // stage has already begun when Shoot returns.
    bus->Trigger(EventShotResult(current, levelIndex.Value(), stageIndex.Value(), goal, false));
  }

  // A successful result marked as a cheat, with no aim, shot or goal event before it. The manager
  // then asks for the after-level window at once, without a celebration.
  void Cheat() {
    ZindleGame::EventAggregator()->Trigger(
        EventShotResult(stage.Value().Get(), levelIndex.Value(), stageIndex.Value(), true, true));
  }

  std::vector<std::string> PlayedSounds() const { return engine::AudioMixer::Shared().PlayedGroups(); }
  std::vector<std::string> RequestedSounds() const {
    std::vector<std::string> out;
    for (const engine::PlayRecord& r : engine::AudioMixer::Shared().History()) out.push_back(r.group);
    return out;
  }

  CampaignDataSO* Campaign() { return SaveData::CampaignData(); }
  // The template names the level's object after its guid, so this can be compared with AssetGUID.
  // It is empty while no level is shown.
  std::string ShownLevel() const {
    Level* level = manager->CurrentLevel();
    return level == nullptr ? "" : level->GetGameObject()->Name();
  }

  // Lets the completion run to the next level: celebration, window answered with no result, 1 s.
  void CompleteAndMoveOn() {
    ASSERT_TRUE(StepUntil([&] { return windows->afterLevelClosed != nullptr; }, 40));
    // Taken out before it is called, so the next wait for a callback cannot be met by this old
    // one.
    auto closed = std::exchange(windows->afterLevelClosed, nullptr);
    closed(nullptr, nullptr);
    // The transition must be seen to start before its end is awaited. Otherwise the second wait
    // would be met at once, during the one-second pause.
    ASSERT_TRUE(StepUntil([&] { return manager->IsLevelTransitionInProgress(); }, 10));
    ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  }

  std::unique_ptr<LevelsList> levels;
  std::shared_ptr<FakeLevelWindows> windows = std::make_shared<FakeLevelWindows>();
  std::unique_ptr<EventLog> log;
  LevelManager* manager = nullptr;
  // These start at -1, which is no valid index or count, so a 0 read later must have been written
  // by the manager.
  IntVariable levelIndex{"CurrentLevelIndex", -1};
  IntVariable stageIndex{"CurrentStageIndex", -1};
  IntVariable stageCount{"CurrentStageCount", -1};
  StageVariable stage{"CurrentStage", engine::Ref<Stage>()};
  IntVariable unclaimed{"UnclaimedCoins", 0};
  BoolVariable shotInProgress{"IsShotInProgress", false};
};

using Lines = std::vector<std::string>;

// ---- start and the first level ----

TEST_F(LevelManagerTest, TheFirstLevelIsPlacedAtOnceWithoutWhooshFadeOrStartSound) {
  MakeLevels({2, 1});
  MakeManager();
  EXPECT_FALSE(manager->IsInitialized());
  ASSERT_TRUE(StepUntil([&] { return manager->IsInitialized(); }, 20));

  // The order is part of the check: the change is announced with no previous level, the stage is
  // reset and begun, and then the change is reported as done.
  EXPECT_EQ(log->Take(), (Lines{"will-change 0 first", "reset guid-0.s0", "begin 0/0", "changed 0"}));
  EXPECT_EQ(ShownLevel(), "guid-0");
  EXPECT_EQ(levelIndex.Value(), 0);
  EXPECT_EQ(stageIndex.Value(), 0);
  EXPECT_EQ(stageCount.Value(), 2);
  EXPECT_EQ(stage.Value().Get(), manager->CurrentLevel()->Stages[0].Get());
  EXPECT_EQ(manager->CurrentLevel()->GetTransform()->parent(), manager->GetTransform());
  EXPECT_FLOAT_EQ(manager->StageStartTime(), engine::Time::time());
  EXPECT_TRUE(RequestedSounds().empty());
  // The size of the list is saved at the start. TryMigrateSaveData later uses it to tell which
  // cycle a saved index was in.
  EXPECT_EQ(Campaign()->LastKnownLevelCount(), 2);
}

TEST_F(LevelManagerTest, TheCameraIsPlacedOnTheFirstStageAtOnceAndMovesBetweenStages) {
  MakeLevels({2, 1});
  engine::GameObject* rig = engine::GameObject::Create("LevelCamera");
  auto* camera = rig->AddComponent<LevelCameraController>();
  camera->LevelCamera = rig->GetTransform();
  MakeManager();
  // Set after activation but before a frame has run, so the start still finds the camera.
  manager->LevelCamera = camera;
  ASSERT_TRUE(StepUntil([&] { return manager->IsInitialized(); }, 20));
  Stage* first = manager->CurrentLevel()->Stages[0].Get();
  EXPECT_EQ(camera->CurrentStage(), first);
  EXPECT_EQ(rig->GetTransform()->position(), first->CameraPosition->position());

  Shoot(true);
  Stage* second = manager->CurrentLevel()->Stages[1].Get();
  EXPECT_EQ(camera->CurrentStage(), second);
  // The current stage switches within the shot, but the camera's place is checked after 0.75 s,
  // which gives it time to travel.
  Frames(3);
  EXPECT_EQ(rig->GetTransform()->position(), second->CameraPosition->position());

  manager->RestartLevel();
  EXPECT_EQ(camera->CurrentStage(), first);
  manager->GoToLevel(1);
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  EXPECT_EQ(camera->CurrentStage(), manager->CurrentLevel()->Stages[0].Get());
}

TEST_F(LevelManagerTest, StartShowsTheSavedLevel) {
  MakeLevels({1, 1, 1});
  // Must be set before the manager's first frame, when the saved index is read.
  Campaign()->SetCurrentCampaignLevelIndex(2);
  StartAndShowFirstLevel();
  EXPECT_EQ(ShownLevel(), "guid-2");
  EXPECT_EQ(levelIndex.Value(), 2);
}

TEST_F(LevelManagerTest, WithoutLevelsTheStartOnlyPublishesTheSavedIndex) {
  Campaign()->SetCurrentCampaignLevelIndex(5);
  MakeManager();
  manager->Levels = nullptr;
  ASSERT_TRUE(StepUntil([&] { return manager->IsInitialized(); }, 5));
  // With no list there is nothing to check the index against, so 5 is published as it stands and
  // no events are raised.
  EXPECT_EQ(levelIndex.Value(), 5);
  EXPECT_EQ(manager->CurrentLevel(), nullptr);
  EXPECT_TRUE(log->Take().empty());
}

// ---- a whole level ----

TEST_F(LevelManagerTest, ALevelPlaysStageByStageToItsCompletionAndTheNextLevel) {
  MakeLevels({3, 2});
  StartAndShowFirstLevel();
  log->Take();
  // This reference turns false once the level is destroyed, which the last check of the test uses.
  engine::Ref<Level> first(manager->CurrentLevel());

  Shoot(true);
  // The goal on stage 0 starts stage 1 at once. There is no "final" yet, as the last of three
  // stages has index 2.
  EXPECT_EQ(log->Take(), (Lines{"aim", "shot", "goal 0", "result success", "reset guid-0.s1", "begin 0/1"}));
  Shoot(true);
  EXPECT_EQ(log->Take(),
            (Lines{"aim", "shot", "goal 1", "result success", "reset guid-0.s2", "begin 0/2", "final"}));
  EXPECT_EQ(stageIndex.Value(), 2);

  // These coins are added to the level's own reward: 50 + 3 makes the claim of 53 below. Once
  // claimed, the counter goes back to 0.
  unclaimed.SetValue(3);
  Shoot(true);
  EXPECT_EQ(log->Take(), (Lines{"aim", "shot", "goal 2", "result success"}));
  // The celebration lasts its minimum of 1 s (four frames of 0.25 s) with no animation playing.
  Frames(3);
  // Three frames are 0.75 s, still short of the minimum, so the completion must not have been
  // reported.
  EXPECT_TRUE(log->Take().empty());
  ASSERT_TRUE(StepUntil([&] { return windows->afterLevelClosed != nullptr; }, 3));
  EXPECT_EQ(log->Take(), (Lines{"completed 0"}));
  ASSERT_EQ(windows->afterLevelRequests.size(), 1u);
  const AfterLevelRequest& request = windows->afterLevelRequests[0];
  EXPECT_EQ(request.Currency, "coins");
  EXPECT_DOUBLE_EQ(request.BaseClaim, 53.0);
  EXPECT_EQ(request.LevelIndex, 0);
  // The index counts from 0 and the number from 1.
  EXPECT_EQ(request.LevelNumber(), 1);
  EXPECT_FALSE(request.CanBeMultiplied);
  EXPECT_EQ(unclaimed.Value(), 0);

  // The window closes; one second later the next level comes.
  auto closed = std::exchange(windows->afterLevelClosed, nullptr);
  // With two null arguments there is no result to report, so no "after-level result" line appears.
  closed(nullptr, nullptr);
  Frames(3);
  EXPECT_TRUE(log->Take().empty());
  // The saved index does not move during the pause. It moves when the change begins, as the checks
  // after the wait show.
  EXPECT_EQ(Campaign()->CurrentCampaignLevelIndex(), 0);
  ASSERT_TRUE(StepUntil([&] { return manager->IsLevelTransitionInProgress(); }, 3));
  EXPECT_EQ(log->Take(), (Lines{"will-change 1"}));
  EXPECT_EQ(Campaign()->CurrentCampaignLevelIndex(), 1);
  EXPECT_EQ(Campaign()->CurrentCampaignLevelID(), std::optional<std::string>("guid-1"));
  EXPECT_EQ(RequestedSounds(), (std::vector<std::string>{"Camera_Whoosh"}));

  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  EXPECT_EQ(log->Take(), (Lines{"reset guid-1.s0", "begin 1/0", "changed 1"}));
  // The whoosh belongs to the start of the change and the level sound to its end, so the second is
  // missing from the list until now.
  EXPECT_EQ(RequestedSounds(), (std::vector<std::string>{"Camera_Whoosh", "Level_Start"}));
  EXPECT_EQ(ShownLevel(), "guid-1");
  EXPECT_EQ(levelIndex.Value(), 1);
  EXPECT_EQ(stageCount.Value(), 2);
  // The old level is checked one frame after the change, which gives its destruction time to take
  // effect.
  player->Step();
  EXPECT_FALSE(first) << "the previous level is released";
}

TEST_F(LevelManagerTest, TheLevelChangeTakesTheFadeOutThenTheFadeIn) {
  MakeLevels({1, 1});
  StartAndShowFirstLevel();
  const float start = engine::Time::time();
  manager->GoToLevel(1);
  float changedAt = -1.0f;
  ASSERT_TRUE(StepUntil([&] {
    // Keeps the time of the first check that finds the change over.
    if (!manager->IsLevelTransitionInProgress() && changedAt < 0.0f) changedAt = engine::Time::time();
    return changedAt >= 0.0f;
  }, 20));
  // 0.5 s out and 0.5 s in at 0.25 s a frame.
  EXPECT_FLOAT_EQ(changedAt - start, 1.0f);
}

TEST_F(LevelManagerTest, AnAfterLevelResultIsReportedBeforeMovingOn) {
  MakeLevels({1, 1});
  StartAndShowFirstLevel();
  Shoot(true);
  ASSERT_TRUE(StepUntil([&] { return windows->afterLevelClosed != nullptr; }, 10));
  log->Take();
  // Any non-null object stands for the window's result here; the manager only passes it on.
  auto* fakeResult = reinterpret_cast<AfterLevelResult*>(this);
  // A non-null second argument is what raises the event. The event is logged within the call,
  // before the pause and the next level.
  std::exchange(windows->afterLevelClosed, nullptr)(nullptr, fakeResult);
  EXPECT_EQ(log->Take(), (Lines{"after-level result"}));
}

// Stage 0 is also the last stage here, but it is not announced as final at the start, on a restart
// or after a jump. The log is not emptied, so the start is covered too.
TEST_F(LevelManagerTest, AOneStageLevelNeverReachesAFinalStage) {
  MakeLevels({1, 1});
  StartAndShowFirstLevel();
  manager->RestartLevel();
  manager->GoToLevel(1);
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  for (const std::string& line : log->Take()) EXPECT_NE(line, "final");
}

// ---- completion rules ----

struct RewardCase {
  // The multiplier goes in. The expected one is at least 1, and multiplying is allowed from 1.5
  // up.
  float multiplier;
  bool bonusLevel;
  float expectedMultiplier;
  bool canMultiply;
};

TEST_F(LevelManagerTest, TheClaimTakesTheLevelKindsRewardAndItsMultiplierRules) {
  MakeLevels({1, 1}, {false, true});
  StartAndShowFirstLevel();
  // 0.5 is raised to 1. The pair 1.49 and 1.5 lies on either side of the limit for multiplying.
  // The last case uses the bonus level.
  for (const RewardCase& c : {RewardCase{0.5f, false, 1.0f, false}, RewardCase{1.49f, false, 1.49f, false},
                              RewardCase{1.5f, false, 1.5f, true}, RewardCase{3.0f, true, 3.0f, true}}) {
    manager->GoToLevel(c.bonusLevel ? 1 : 0);
    ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
    manager->RewardDefinitions = [c] {
      LevelRewardDefinitions d;
      // The kind of level not being tested gets a reward of 1 and a multiplier of 9, so taking the
      // wrong definition gives numbers that cannot pass.
      d.BaseLevelReward = {c.bonusLevel ? 1.0 : 70.0, c.bonusLevel ? 9.0f : c.multiplier};
      d.BonusLevelReward = {c.bonusLevel ? 120.0 : 1.0, c.bonusLevel ? c.multiplier : 9.0f};
      return d;
    };
    windows->afterLevelRequests.clear();
    Cheat();
    ASSERT_EQ(windows->afterLevelRequests.size(), 1u) << c.multiplier;
    const AfterLevelRequest& r = windows->afterLevelRequests[0];
    EXPECT_DOUBLE_EQ(r.BaseClaim, c.bonusLevel ? 120.0 : 70.0);
    EXPECT_FLOAT_EQ(r.Multiplier, c.expectedMultiplier) << c.multiplier;
    EXPECT_EQ(r.CanBeMultiplied, c.canMultiply) << c.multiplier;
    EXPECT_EQ(r.IsBonusLevel, c.bonusLevel);
    // The callback is dropped without an answer, so the manager does not move on by itself. The
    // next case changes the level on its own.
    windows->afterLevelClosed = nullptr;
  }
}

TEST_F(LevelManagerTest, TheCheatSkipsTheCelebrationAndAPlayingCelebrationHoldsUpToTheMaximum) {
  MakeLevels({1});
  StartAndShowFirstLevel();
  log->Take();
  Cheat();
  EXPECT_EQ(log->Take(), (Lines{"result success", "completed 0"})) << "no wait after the debug skip";

  // A kicker whose celebration states carry the celebration behaviour: one that loops until told
  // otherwise, one that ends after 1.5 s and goes back to standing.
  engine::AnimatorController controller;
  controller.AddParameter("Stop", engine::AnimatorControllerParameterType::Trigger);
  controller.AddState("Idle", 1.0f, true);
  // Loops, and has a way out only through the Stop trigger, so it would hold the celebration for
  // as long as the manager allows.
  controller.AddState("Dance", 1.0f, true)
      .AddStateMachineBehaviour<AnimatorCelebrationBehaviour>()
      .AddTransition("Idle")
      .AddCondition(engine::AnimatorConditionMode::If, 0.0f, "Stop");
  controller.AddState("Bow", 1.5f, false).AddStateMachineBehaviour<AnimatorCelebrationBehaviour>().AddTransition("Idle").SetExitTime(1.0f);
  auto* animator = engine::GameObject::Create("Kicker")->AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(controller);
  ASSERT_FALSE(AnimatorCelebrationBehaviour::IsCelebrationInProgress());

  // The cheat left a callback behind. Without clearing it the wait below would end at once.
  windows->afterLevelClosed = nullptr;
  animator->Play("Dance");
  EXPECT_TRUE(AnimatorCelebrationBehaviour::IsCelebrationInProgress());
  const float start = engine::Time::time();
  Shoot(true);
  ASSERT_TRUE(StepUntil([&] { return windows->afterLevelClosed != nullptr; }, 40));
  // The dance is still playing, so this is the upper limit: 4 s, or sixteen frames.
  EXPECT_FLOAT_EQ(engine::Time::time() - start, 4.0f);
  animator->SetTrigger("Stop");
  Frames(1);
  EXPECT_FALSE(AnimatorCelebrationBehaviour::IsCelebrationInProgress()) << "leaving the state clears the flag";

  // The animation's end ends the wait, after the minimum.
  windows->afterLevelClosed = nullptr;
  animator->Play("Bow");
  const float again = engine::Time::time();
  Shoot(true);
  ASSERT_TRUE(StepUntil([&] { return windows->afterLevelClosed != nullptr; }, 40));
  // The bow lasts 1.5 s, between the minimum of 1 s and the maximum of 4 s, so its own end
  // decides.
  EXPECT_FLOAT_EQ(engine::Time::time() - again, 1.5f);
  EXPECT_FALSE(AnimatorCelebrationBehaviour::IsCelebrationInProgress());
}

// ---- after a miss ----

struct RestartCase {
  RestartType type;
  bool videoAvailable;
  Lines expected;
};

TEST_F(LevelManagerTest, TheRestartWindowRestartsTheLevelOrContinuesTheStage) {
  // Both kinds of answer leave their mark on the revive event. A restarted level reports stage 0
  // of 3 and no video watched. A continued stage keeps index 1, counts as watched, and raises
  // neither a begin nor a restart event.
  MakeLevels({3});
  for (const RestartCase& c :
       {RestartCase{RestartType::RestartLevel, true, {"reset guid-0.s0", "begin 0/0", "restarted", "revive 0/3 available"}},
        RestartCase{RestartType::RestartStage, true, {"reset guid-0.s1", "revive 1/3 watched available"}},
        RestartCase{RestartType::RestartLevel, false, {"reset guid-0.s0", "begin 0/0", "restarted", "revive 0/3"}}}) {
    // The manager is made on the first pass and used again for the others.
    if (manager == nullptr) StartAndShowFirstLevel();
    // Puts each case on the middle stage, so that going back to stage 0 and staying on stage 1 can
    // be told apart.
    manager->SetCurrentStage(1);
    log->Take();
    Shoot(false);
    // The log stops at the miss: the restart waits for the window's answer.
    EXPECT_EQ(log->Take(), (Lines{"aim", "shot", "miss", "result miss"}));
    ASSERT_FALSE(windows->restartContexts.empty());
    EXPECT_EQ(windows->restartContexts.back().StageIndex, 1);
    EXPECT_EQ(windows->restartContexts.back().StageCount, 3);
    std::exchange(windows->restartClosed, nullptr)(RestartLevelResult{c.type, c.videoAvailable});
    EXPECT_EQ(log->Take(), c.expected);
  }
}

TEST_F(LevelManagerTest, AnUnknownRestartTypeIsOutOfRange) {
  MakeLevels({2});
  StartAndShowFirstLevel();
  Shoot(false);
  ASSERT_TRUE(windows->restartClosed);
  // The value 2 matches neither answer the manager acts on. The exception comes out of the
  // callback to whoever closed the window.
  EXPECT_THROW(windows->restartClosed(RestartLevelResult{static_cast<RestartType>(2), false}), std::out_of_range);
}

TEST_F(LevelManagerTest, WithoutWindowsTheGameMovesOnTheNextFrame) {
  MakeLevels({2, 1});
  MakeManager(false);
  ASSERT_TRUE(StepUntil([&] { return manager->IsInitialized(); }, 20));
  manager->SetCurrentStage(1);
  log->Take();

  Shoot(false);
  log->Take();
  // One frame is enough: with no window to ask, the level restarts as if the answer were a restart
  // with no video available.
  player->Step();
  EXPECT_EQ(log->Take(), (Lines{"reset guid-0.s0", "begin 0/0", "restarted", "revive 0/2"}));

  // Two goals finish the two-stage level. From there it goes on to the next level with no window
  // to answer.
  Shoot(true);
  Shoot(true);
  ASSERT_TRUE(StepUntil([&] { return manager->IsLevelTransitionInProgress(); }, 20));
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  EXPECT_EQ(ShownLevel(), "guid-1");
}

TEST_F(LevelManagerTest, AShotResultWithoutALevelIsIgnored) {
  MakeLevels({1});
  MakeManager();
  // No frame has run since the manager was made, so there is no current level and the indexes are
  // still -1.
  Cheat();
  // Two seconds, to catch a request that comes late.
  Frames(8);
  EXPECT_TRUE(windows->afterLevelRequests.empty());
}

// ---- skip, back and jumps ----

TEST_F(LevelManagerTest, SkipAnnouncesTheLevelAndMovesToTheNextSavedOne) {
  MakeLevels({1, 1, 1});
  StartAndShowFirstLevel();
  unclaimed.SetValue(4);
  log->Take();
  manager->SkipLevel();
  // Both lines are there before a frame runs, and the skip comes first, still naming the level
  // being left.
  EXPECT_EQ(log->Take(), (Lines{"skip 0", "will-change 1"}));
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  EXPECT_EQ(ShownLevel(), "guid-1");
  EXPECT_EQ(Campaign()->CurrentCampaignLevelIndex(), 1);
  // A completed level would have put these coins into its claim and cleared them. A skipped one
  // leaves them for later.
  EXPECT_EQ(unclaimed.Value(), 4) << "the coins are paid with the next level";
}

TEST_F(LevelManagerTest, BackFromTheFirstStageGoesToTheLastStageOfTheLevelBefore) {
  MakeLevels({2, 3, 1});
  StartAndShowFirstLevel();
  manager->SetCurrentStage(1);
  manager->GoToPrevStage();
  EXPECT_EQ(stageIndex.Value(), 0);

  // From level 0 the last authored level.
  manager->GoToPrevStage();
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  player->Step();
  EXPECT_EQ(ShownLevel(), "guid-2");
  EXPECT_EQ(stageIndex.Value(), 0);
  EXPECT_EQ(Campaign()->CurrentCampaignLevelIndex(), 2);

  manager->GoToPrevStage();
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  // Waits one frame past the end of the change before the stage is read, leaving room for the move
  // to the level's last stage.
  player->Step();
  EXPECT_EQ(ShownLevel(), "guid-1");
  // Level 1 has three stages, so its last has index 2.
  EXPECT_EQ(stageIndex.Value(), 2);
  EXPECT_EQ(Campaign()->CurrentCampaignLevelID(), std::optional<std::string>("guid-1"));
}

TEST_F(LevelManagerTest, TwoLevelChangesRunOneAfterTheOther) {
  MakeLevels({1, 1, 1});
  StartAndShowFirstLevel();
  log->Take();
  manager->GoToLevel(1);
  manager->GoToLevel(2);
  // Both conditions are needed. The first change also ends with no transition running, but on the
  // wrong level.
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress() && ShownLevel() == "guid-2"; }, 40));
  // The second change is neither dropped nor merged with the first: "will-change 2" comes after
  // "changed 1".
  EXPECT_EQ(log->Take(), (Lines{"will-change 1", "reset guid-1.s0", "begin 1/0", "changed 1", "will-change 2",
                                "reset guid-2.s0", "begin 2/0", "changed 2"}));
}

TEST_F(LevelManagerTest, ALevelChangeThatFailsDoesNotBlockTheNextOne) {
  MakeLevels({1, 1, 1});
  StartAndShowFirstLevel();
  bool fail = true;
  ZindleGame::EventAggregator()->Register<EventLevelChanged>(
      EventHandler<EventLevelChanged>(this, 99, [&fail](EventLevelChanged&) {
        // Throws while the first change is being reported. The flag is captured by reference, so
        // the test can turn the failure off for the second change.
        if (fail) throw std::runtime_error("listener failed");
      }),
      HandlerPriority::Normal);
  manager->GoToLevel(1);
  // The transition must count as over even though it ended in an exception. If it stayed marked as
  // running, later changes would wait for it.
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  fail = false;
  manager->GoToLevel(2);
  ASSERT_TRUE(StepUntil([&] { return ShownLevel() == "guid-2" && !manager->IsLevelTransitionInProgress(); }, 20));

  // A negative index is refused without blocking either.
  manager->StartCoroutine(manager->TransitionToLevel(-1));
  EXPECT_FALSE(manager->IsLevelTransitionInProgress());
  EXPECT_EQ(ShownLevel(), "guid-2");
}

TEST_F(LevelManagerTest, LevelsFollowLevelsThroughTheCycleMapping) {
  MakeLevels({1, 1, 1, 1});
  StartAndShowFirstLevel();
  // Goes past the end of a list of four: indexes 4 to 7 are the second cycle and 8 and 9 the start
  // of the third. The saved index keeps counting and does not wrap.
  for (int index = 1; index < 10; ++index) {
    Cheat();
    CompleteAndMoveOn();
    EXPECT_EQ(levelIndex.Value(), index);
    EXPECT_EQ(Campaign()->CurrentCampaignLevelIndex(), index);
    // Asks the list and does not assume index % 4, so the test holds for whatever order the
    // mapping gives a later cycle.
    const std::string expected = levels->GetLevel(index).AssetGUID;
    EXPECT_EQ(ShownLevel(), expected) << index;
    EXPECT_EQ(Campaign()->CurrentCampaignLevelID(), std::optional<std::string>(expected));
  }
}

// ---- the ends of the level index range ----

// An index only code can leave in the record (a file's is checked when read): the start shows
// the nearest index of the range and saves it, and the next level follows from there without
// wrapping; at the last index the game goes on with that index again.
struct RangeEndCase {
  int saved;
  int shown;
  int next;
};

class LevelIndexRangeTest : public LevelManagerTest, public testing::WithParamInterface<RangeEndCase> {};

TEST_P(LevelIndexRangeTest, ASavedIndexAtOrBeyondTheEndsOfTheRangeStillMovesOn) {
  const RangeEndCase& c = GetParam();
  MakeLevels({1, 1, 1});
  // Opened before the start, because the first warning is logged while the start corrects the
  // index.
  engine::ScopedLogCapture capture;
  Campaign()->SetCurrentCampaignLevelIndex(c.saved);
  StartAndShowFirstLevel();
  EXPECT_EQ(levelIndex.Value(), c.shown);
  EXPECT_EQ(Campaign()->CurrentCampaignLevelIndex(), c.shown);
  // One warning if the saved index had to be moved into the range, none if it was already inside.
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "out of range"), c.saved == c.shown ? 0 : 1);

  manager->ProceedToNextLevel();
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  EXPECT_EQ(levelIndex.Value(), c.next);
  EXPECT_EQ(Campaign()->CurrentCampaignLevelIndex(), c.next);
  EXPECT_EQ(ShownLevel(), levels->GetLevel(c.next).AssetGUID);
  // Shown and next are equal only at the top of the range, where the level repeats and a warning
  // says so.
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "is the last there is"), c.shown == c.next ? 1 : 0);

  // Back from the first stage stays inside the range as well.
  manager->GoToPrevStage();
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  // For the cases at the top this is one below the maximum. For the cases at the bottom it is 1 -
  // 1 = 0, so no case wraps round.
  EXPECT_EQ(levelIndex.Value(), c.next - 1);
}

constexpr int kMaxLevel = CampaignDataSO::kMaxLevelIndex;

// The cases cover both ends. The largest int is shown as the maximum and stays there, where adding
// 1 would overflow. One below the maximum steps up to it without a warning. -5 and the smallest
// int are both shown as 0 and move on to 1.
INSTANTIATE_TEST_SUITE_P(Ends, LevelIndexRangeTest,
                         testing::Values(RangeEndCase{std::numeric_limits<int>::max(), kMaxLevel, kMaxLevel},
                                         RangeEndCase{kMaxLevel, kMaxLevel, kMaxLevel},
                                         RangeEndCase{kMaxLevel - 1, kMaxLevel - 1, kMaxLevel},
                                         RangeEndCase{-5, 0, 1},
                                         RangeEndCase{std::numeric_limits<int>::min(), 0, 1}));

// A file's level index out of range reads as 0; the saved level id then finds the player's
// authored level again, so an absurd index costs no progress through the list.
TEST_F(LevelManagerTest, AnIndexOutOfRangeInTheFileStartsOverOnTheSavedLevel) {
  MakeLevels({1, 1, 1, 1});
  engine::ScopedLogCapture capture;
  // As the storage reads a file into the record.
  engine::json::PopulateText(R"({"n":"guid-2","lvl":2147483647,"lvls":4})", *Campaign());
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "'lvl' could not be read"), 1);
  StartAndShowFirstLevel();
  EXPECT_EQ(ShownLevel(), "guid-2");
  // The unreadable index counts as 0, in cycle 0, and guid-2 has place 2 there. The next level is
  // therefore guid-3.
  EXPECT_EQ(levelIndex.Value(), 2);
  manager->ProceedToNextLevel();
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  EXPECT_EQ(ShownLevel(), "guid-3");
}

// ---- the saved place across list changes ----

struct MigrationCase {
  // A plain pointer, so the strings behind it must outlive the case.
  const char* savedId;
  int savedIndex;
  int savedCount;
  int expectedIndex;
};

TEST_F(LevelManagerTest, ASavedLevelIsFoundAgainInItsCycleWhenTheListChanged) {
  MakeLevels({1, 1, 1, 1});
  // The manager is made but no frame runs, so the migration happens only where the loop calls it.
  MakeManager();
  // Index 6 is place 2 in cycle 1 of a list of four. The guid is taken from the list, as a later
  // cycle need not keep the authored order.
  const std::string inCycle1 = levels->GetLevel(4 + 2).AssetGUID;
  const std::string notThere = "gone";
  constexpr int kMax = CampaignDataSO::kMaxLevelIndex;
  // Picks a level other than the one already at the highest index, so that finding it would need a
  // different index.
  const std::string notLast = levels->GetLevel(kMax).AssetGUID == "guid-0" ? "guid-1" : "guid-0";
  // The cycle is the saved index divided by the saved count, and the id is looked up in that cycle
  // of the new list. Index 5 of 4 is in cycle 1, as is 5 of 3, so both move to 6. A count of 0 is
  // accepted and guid-2 is found at 2. An id that is not in the list leaves the index as it was,
  // as does a cycle beyond the range.
  for (const MigrationCase& c : {MigrationCase{"guid-1", 1, 4, 1}, MigrationCase{"guid-3", 1, 4, 3},
                                 MigrationCase{"guid-2", 0, 0, 2}, MigrationCase{notThere.c_str(), 2, 4, 2},
                                 MigrationCase{"", 3, 4, 3}, MigrationCase{inCycle1.c_str(), 5, 4, 6},
                                 // Three levels before: index 5 was in cycle 1 of a list of three.
                                 MigrationCase{inCycle1.c_str(), 5, 3, 6},
                                 // One level before: the same cycle of four lies beyond the range.
                                 MigrationCase{notLast.c_str(), kMax, 1, kMax}}) {
    Campaign()->SetCurrentCampaignLevelID(std::string(c.savedId));
    Campaign()->SetCurrentCampaignLevelIndex(c.savedIndex);
    Campaign()->SetLastKnownLevelCount(c.savedCount);
    manager->TryMigrateSaveData();
    EXPECT_EQ(Campaign()->CurrentCampaignLevelIndex(), c.expectedIndex) << c.savedId << " at " << c.savedIndex;
    // The count is brought up to date in all the cases, even where the index stays.
    EXPECT_EQ(Campaign()->LastKnownLevelCount(), 4);
  }
}

// ---- the gift record ----

// The gift removes itself wherever it is placed in a level at or below the campaign's "gft"; it
// reads the level from the shared index, which must stay put through a restart or a continue.
TEST_F(LevelManagerTest, AGiftRecordedInALevelCoversItsRestartsAndContinuesButNotTheNextLevel) {
  MakeLevels({2, 2});
  Campaign()->SetCurrentCampaignLevelIndex(1);
  Campaign()->SetGiftLastClaimedInLevel(0);
  StartAndShowFirstLevel();
  // True when the recorded level is at or above the current one. At level 1 a record of 0 gives
  // false and a record of 1 gives true.
  auto giftTaken = [&] { return Campaign()->GiftLastClaimedInLevel() >= levelIndex.Value(); };
  EXPECT_FALSE(giftTaken());

  Campaign()->SetGiftLastClaimedInLevel(levelIndex.Value());
  Shoot(false);
  std::exchange(windows->restartClosed, nullptr)(RestartLevelResult{RestartType::RestartLevel, false});
  EXPECT_TRUE(giftTaken());
  Shoot(false);
  std::exchange(windows->restartClosed, nullptr)(RestartLevelResult{RestartType::RestartStage, true});
  EXPECT_TRUE(giftTaken());

  manager->ProceedToNextLevel();
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  EXPECT_EQ(levelIndex.Value(), 2);
  // The record is still 1 while the level is now 2, so a gift may appear again.
  EXPECT_FALSE(giftTaken());
}

}  // namespace
