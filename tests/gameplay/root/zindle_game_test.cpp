// The game root: its class-level objects and their registration, the do-when-loaded queue, the
// timed callback and the start routine that releases the queue.

#include "gameplay/root/zindle_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/versioning/game_version.h"
#include "gameplay/root/i_level_flow_readiness.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "root_test_support.h"

namespace {

using zindle::AGame;
using zindle::CallbacksOnReady;
using zindle::CallOrderPriority;
using zindle::ZindleGame;

// A service kind registered through AsService.
class IProbe {
 public:
  virtual ~IProbe() = default;
};

class PlainProbe : public IProbe {};

// Being an engine::Object as well lets a queued registration find out that the service has been
// destroyed in the meantime.
class ObjectProbe : public engine::Object, public IProbe {};

// Exposes the initialisation step, which the engine otherwise only reaches through waking.
class InspectableGame : public ZindleGame {
 public:
  using ZindleGame::Initialize;
};

// Records the calls of its member under its name.
struct Recorder {
  // Points to a vector of the test, so several recorders write one shared sequence and the order
  // between them can be compared.
  std::vector<std::string>* calls;
  std::string name;
  void Run() { calls->push_back(name); }
};

// Binds to the recorder's address, so the recorder must stay alive and in place until the queue
// has run it. Binding the same recorder again gives an equal callback, which the duplicate check
// in the priority test relies on.
CallbacksOnReady::Callback RunOf(Recorder& r) { return CallbacksOnReady::Callback::Bind<&Recorder::Run>(&r); }

using ZindleGameTest = roottest::RootTest;

// ---- class-level objects and registrations ----

TEST_F(ZindleGameTest, TheBusPoolsAndHintGroupWaitForTheRootAndAreRegisteredWhenItInitialises) {
  // The three accessors hand out their objects before a root exists. Registration as services is
  // what has to wait, hence the pending count above zero below.
  zindle::EventAggregator* bus = ZindleGame::EventAggregator();
  zindle::GameObjectPools* pools = ZindleGame::SpawnPools();
  zindle::MutualExclusionGroup* group = ZindleGame::HintMutexGroup();
  ASSERT_NE(bus, nullptr);
  ASSERT_NE(pools, nullptr);
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(ZindleGame::IsInitialized());
  EXPECT_GT(ZindleGame::PendingOnInitializedCount(), 0u);
  EXPECT_EQ(ZindleGame::Instance(), nullptr);

  // Creating the root runs the pending actions before the call returns: the count is 0 and the
  // services are found without a frame being stepped.
  ZindleGame* root = ZindleGame::CreateInstance();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetGameObject()->Name(), "[ZindleGame]");
  EXPECT_EQ(ZindleGame::Instance(), root);
  EXPECT_TRUE(ZindleGame::IsInitialized());
  EXPECT_EQ(ZindleGame::PendingOnInitializedCount(), 0u);
  // The fields hold what ends up registered, although the reload made a second bus and pool set.
  EXPECT_EQ(AGame::Service<zindle::EventAggregator>(), bus);
  EXPECT_EQ(AGame::Service<zindle::GameObjectPools>(), pools);
  EXPECT_EQ(AGame::Service<zindle::MutualExclusionGroup>(), group);
}

// Components destroyed during teardown outlive the bus: they see no bus once it is disposed.
TEST_F(ZindleGameTest, TheLiveBusIsTheBusUntilItIsDisposed) {
  zindle::EventAggregator* bus = ZindleGame::EventAggregator();
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(ZindleGame::LiveEventAggregator(), bus);
  // Disposing leaves the pointer in place. EventAggregator() still returns the disposed bus, so
  // teardown code has to ask for the live one and handle null.
  bus->Dispose();
  EXPECT_EQ(ZindleGame::EventAggregator(), bus);
  EXPECT_EQ(ZindleGame::LiveEventAggregator(), nullptr);
}

TEST_F(ZindleGameTest, DoOnReloadReplacesTheBusAndPoolsAndKeepsTheHintGroupAndTheQueue) {
  zindle::EventAggregator* oldBus = ZindleGame::EventAggregator();
  zindle::GameObjectPools* oldPools = ZindleGame::SpawnPools();
  zindle::MutualExclusionGroup* group = ZindleGame::HintMutexGroup();
  std::vector<std::string> calls;
  Recorder queued{&calls, "queued"};
  ZindleGame::DoWhenLoaded(RunOf(queued), CallOrderPriority::Standard);

  ZindleGame::DoOnReload();
  EXPECT_NE(ZindleGame::EventAggregator(), oldBus);
  EXPECT_NE(ZindleGame::SpawnPools(), oldPools);
  EXPECT_EQ(ZindleGame::HintMutexGroup(), group);

  // The root comes up after the reload, so what it registers must be the second set and not the
  // one whose registration was queued first.
  ZindleGame::CreateInstance();
  EXPECT_EQ(AGame::Service<zindle::EventAggregator>(), ZindleGame::EventAggregator());
  EXPECT_EQ(AGame::Service<zindle::GameObjectPools>(), ZindleGame::SpawnPools());

  // Once initialised, a reload's new set is registered at once.
  ZindleGame::DoOnReload();
  EXPECT_EQ(AGame::Service<zindle::EventAggregator>(), ZindleGame::EventAggregator());
  EXPECT_EQ(AGame::Service<zindle::GameObjectPools>(), ZindleGame::SpawnPools());

  // The callback was queued before both reloads, so the single entry shows that neither of them
  // emptied the queue.
  ZindleGame::ExecuteCallbacksOnLoad();
  EXPECT_EQ(calls, std::vector<std::string>{"queued"});
}

TEST_F(ZindleGameTest, AsServiceHandsTheServiceBackAndRegistersItOnceTheRootIsInitialised) {
  PlainProbe early;
  // The argument comes back although nothing is registered yet, so a service can be created and
  // handed on in one expression before the root exists.
  EXPECT_EQ(ZindleGame::AsService<IProbe>(&early), &early);
  EXPECT_EQ(AGame::Service<IProbe>(), nullptr);

  // Initialising replays the queued registration. It refers to the service by pointer, so early
  // has to be alive at this point.
  ZindleGame::CreateInstance();
  EXPECT_EQ(AGame::Service<IProbe>(), &early);

  // After Initialize the registration is made inside the call, and the last one wins.
  PlainProbe late;
  EXPECT_EQ(ZindleGame::AsService<IProbe>(&late), &late);
  EXPECT_EQ(AGame::Service<IProbe>(), &late);
}

TEST_F(ZindleGameTest, AnEngineObjectDestroyedBeforeItsRegistrationIsNotRegistered) {
  // Held by a unique_ptr so that it can be destroyed between the AsService call and the root's
  // start.
  auto gone = std::make_unique<ObjectProbe>();
  ZindleGame::AsService<IProbe>(gone.get());
  gone.reset();

  ZindleGame::CreateInstance();
  // The entry of the destroyed object is passed over without an error, unlike that of a null
  // service, which makes initialisation fail.
  EXPECT_TRUE(ZindleGame::IsInitialized());
  EXPECT_FALSE(AGame::IsServiceRegistered<IProbe>());
}

// Actions run in the order of queuing, and nested joins the list while it is being walked. The
// walk must cope with that growth: one that fixed its end beforehand would leave nested waiting.
TEST_F(ZindleGameTest, DoOnInitializedWaitsForTheRootThenRunsAtOnceInOrder) {
  std::vector<std::string> calls;
  ZindleGame::DoOnInitialized([&] { calls.push_back("first"); });
  ZindleGame::DoOnInitialized([&] {
    calls.push_back("second");
    // Queued during the walk: runs within it, at the end.
    ZindleGame::DoOnInitialized([&] { calls.push_back("nested"); });
  });
  EXPECT_TRUE(calls.empty());

  ZindleGame::CreateInstance();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "nested"}));

  ZindleGame::DoOnInitialized([&] { calls.push_back("now"); });
  EXPECT_EQ(calls.back(), "now");
}

// A failure rolls back the queue but not the actions that already ran. The next attempt starts
// from the first entry again, so an action queued here must tolerate being run more than once.
TEST_F(ZindleGameTest, AThrowingRegistrationLeavesTheQueueAsItWasAndTheRootUninitialised) {
  std::vector<std::string> calls;
  ZindleGame::DoOnInitialized([&] { calls.push_back("before"); });
  // A null service passes the queuing call and is refused when the registration runs, which is
  // between before and after.
  ZindleGame::AsService<IProbe>(nullptr);
  ZindleGame::DoOnInitialized([&] { calls.push_back("after"); });
  const std::size_t pending = ZindleGame::PendingOnInitializedCount();

  // Waking reports the failure through the engine's log.
  engine::ScopedLogCapture log;
  // Built by hand from the subclass, because the test has to call Initialize a second time itself.
  // Adding the component wakes it, and that is the first attempt.
  auto* root = engine::GameObject::Create("[ZindleGame]")->AddComponent<InspectableGame>();
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(ZindleGame::IsInitialized());
  EXPECT_EQ(ZindleGame::PendingOnInitializedCount(), pending);
  EXPECT_EQ(calls, std::vector<std::string>{"before"});

  // Called again, it throws the registry's error to its caller, with nothing changed.
  try {
    root->Initialize();
    FAIL() << "Initialize did not throw";
  } catch (const std::invalid_argument& e) {
    // rfind with position 0 can match at the start alone, so this is a prefix check that leaves
    // the rest of the message free.
    EXPECT_EQ(std::string(e.what()).rfind("[AGame] RegisterService<>() - Service is null", 0), 0u)
        << e.what();
  }
  EXPECT_FALSE(ZindleGame::IsInitialized());
  EXPECT_EQ(ZindleGame::PendingOnInitializedCount(), pending);
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "before"}));
  // The actions before the failure did run: the bus is registered.
  EXPECT_EQ(AGame::Service<zindle::EventAggregator>(), ZindleGame::EventAggregator());
}

// ---- the do-when-loaded queue ----

TEST_F(ZindleGameTest, QueuedCallbacksRunByPriorityOnceEachAndLaterOnesRunInsideTheCall) {
  std::vector<std::string> calls;
  Recorder veryLate{&calls, "VeryLate"}, late{&calls, "Late"}, standardA{&calls, "StandardA"},
      standardB{&calls, "StandardB"}, early{&calls, "Early"}, veryEarly{&calls, "VeryEarly"};
  // Queued against the order of running, one of them twice.
  ZindleGame::DoWhenLoaded(RunOf(veryLate), CallOrderPriority::VeryLate);
  ZindleGame::DoWhenLoaded(RunOf(standardA), CallOrderPriority::Standard);
  ZindleGame::DoWhenLoaded(RunOf(late), CallOrderPriority::Late);
  ZindleGame::DoWhenLoaded(RunOf(veryEarly), CallOrderPriority::VeryEarly);
  ZindleGame::DoWhenLoaded(RunOf(standardB), CallOrderPriority::Standard);
  ZindleGame::DoWhenLoaded(RunOf(early), CallOrderPriority::Early);
  ZindleGame::DoWhenLoaded(RunOf(standardA), CallOrderPriority::Standard);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(ZindleGame::IsLoaded());

  ZindleGame::ExecuteCallbacksOnLoad();
  // Seven calls queued six entries: standardA came twice at the same priority and counts once.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0], "VeryEarly");
  EXPECT_EQ(calls[1], "Early");
  // The order between equal priorities is not part of the contract.
  std::vector<std::string> standard{calls[2], calls[3]};
  std::sort(standard.begin(), standard.end());
  EXPECT_EQ(standard, (std::vector<std::string>{"StandardA", "StandardB"}));
  EXPECT_EQ(calls[4], "Late");
  EXPECT_EQ(calls[5], "VeryLate");

  Recorder after{&calls, "after"};
  // The queue is released by now, so even VeryLate runs at once. Priority orders callbacks that
  // are still waiting and nothing else.
  ZindleGame::DoWhenLoaded(RunOf(after), CallOrderPriority::VeryLate);
  EXPECT_EQ(calls.back(), "after");
  EXPECT_EQ(calls.size(), 7u);

  // Only a runtime load takes the queue back to waiting.
  ZindleGame::ClearCallbacksOnLoad();
  EXPECT_FALSE(ZindleGame::IsLoaded());
  ZindleGame::DoWhenLoaded(RunOf(after), CallOrderPriority::Standard);
  EXPECT_EQ(calls.size(), 7u);
}

// ---- the timed callback ----

class ZindleGameWaitTest : public ZindleGameTest, public ::testing::WithParamInterface<float> {};

TEST_P(ZindleGameWaitTest, ANonPositiveDurationInvokesInsideTheCall) {
  ZindleGame::CreateInstance();
  int calls = 0;
  ZindleGame::WaitAndInvoke(GetParam(), [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  // These frames would reveal a second call from a wait that was started although the callback had
  // already run.
  Frames(3);
  EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Durations, ZindleGameWaitTest, ::testing::Values(0.0f, -1.0f));

TEST_F(ZindleGameTest, WaitAndInvokeCountsScaledFrameTimeAndHoldsWhileTimeStands) {
  ZindleGame::CreateInstance();
  player->Step();
  int calls = 0;
  engine::Time::SetTimeScale(0.0f);
  ZindleGame::WaitAndInvoke(1.0f, [&] { ++calls; });
  // Forty frames of 0.25 s would make 10 s, far more than the one second asked for, but at time
  // scale 0 none of it counts.
  Frames(40);
  EXPECT_EQ(calls, 0);

  engine::Time::SetTimeScale(1.0f);
  // 0.25 s a frame: the fourth frame reaches the second.
  Frames(3);
  EXPECT_EQ(calls, 0);
  // Three frames make 0.75 s and the fourth exactly 1.0, so reaching the duration is enough. 0.25
  // has an exact float form, and no rounding can shift the frame.
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(8);
  EXPECT_EQ(calls, 1);
}

TEST_F(ZindleGameTest, WaitAndInvokeWithoutARootIsAnError) {
  int calls = 0;
  // Even a duration of 0, which runs inside the call when there is a root, is refused before the
  // callback is touched.
  EXPECT_THROW(ZindleGame::WaitAndInvoke(0.0f, [&] { ++calls; }), std::logic_error);
  EXPECT_EQ(calls, 0);
}

// ---- the service shortcuts ----

TEST_F(ZindleGameTest, ServiceShortcutsCacheAndLookUpAgainOnceTheCachedObjectIsGone) {
  ZindleGame::CreateInstance();
  // A null answer must not be cached: WindowMgr and ScreenMgr are asked again below and have to
  // find the services made in between.
  EXPECT_EQ(ZindleGame::WindowMgr(), nullptr);
  EXPECT_EQ(ZindleGame::ScreenMgr(), nullptr);
  EXPECT_EQ(ZindleGame::AdsManager(), nullptr);
  EXPECT_EQ(ZindleGame::Purchasing(), nullptr);

  zindle::WindowManager* windows = MakeWindowManager();
  zindle::ScreenManager* screens = MakeScreenManager();
  EXPECT_EQ(ZindleGame::WindowMgr(), windows);
  EXPECT_EQ(ZindleGame::ScreenMgr(), screens);

  engine::Destroy(screens->GetGameObject());
  // The destruction is given a frame to take effect. The cached pointer must then read as null and
  // not be handed out again.
  player->Step();
  EXPECT_EQ(ZindleGame::ScreenMgr(), nullptr);
  zindle::ScreenManager* next = MakeScreenManager();
  EXPECT_EQ(ZindleGame::ScreenMgr(), next);
  EXPECT_EQ(ZindleGame::WindowMgr(), windows);
}

TEST_F(ZindleGameTest, VersionIsTheRootsAndNothingWithoutARoot) {
  EXPECT_EQ(ZindleGame::Version(), nullptr);
  zindle::GameVersion version;
  ZindleGame::CreateInstance()->GameVersion = &version;
  EXPECT_EQ(ZindleGame::Version(), &version);
}

// ---- the start routine ----

class ZindleGameStartTest : public ZindleGameTest {
 protected:
  // Queues the recorder before the root exists, so calls stays empty until the start routine
  // releases the queue. Shop is registered as a screen that is not the awaited one.
  void SetUp() override {
    ZindleGameTest::SetUp();
    RegisterScreen("Main");
    RegisterScreen("Shop");
    ZindleGame::DoWhenLoaded(RunOf(recorder), CallOrderPriority::Standard);
    ZindleGame::CreateInstance();
  }

  bool Released() const { return !calls.empty(); }

  // The save data, the window and screen managers and the screen "Main": all the start waits for
  // but the level flow.
  void ReadyAllButTheLevelFlow() {
    // A failed ASSERT in a helper returns from that helper alone, so callers wrap this one in
    // ASSERT_NO_FATAL_FAILURE to end the test there.
    LoadSaveData();
    MakeWindowManager();
    zindle::ScreenManager* screens = MakeScreenManager();
    ASSERT_TRUE(screens->ChangeScreen("Main"));
    ASSERT_TRUE(
        StepUntil([&] { return screens->CurrentScreenID() == std::optional<std::string>("Main"); }, 100));
  }

  // Several frames pass, and the queue still waits.
  void ExpectStillWaiting(const char* step) {
    // Frames pass first, because a start routine that wrongly skipped a condition would release
    // the queue in one of them and not at once.
    Frames(5);
    EXPECT_FALSE(Released()) << step;
    EXPECT_FALSE(ZindleGame::IsLoaded()) << step;
  }

  // The recorder keeps this vector's address. Both are fixture members and live past TearDown, so
  // the queued callback stays valid.
  std::vector<std::string> calls;
  Recorder recorder{&calls, "loaded"};
};

// Conditions are added one at a time with a check after each, so a start routine that skipped one
// would fail at the stage named in the message.
TEST_F(ZindleGameStartTest, TheQueueIsReleasedOnlyWhenEveryConditionHoldsInTurn) {
  ExpectStillWaiting("nothing yet");
  LoadSaveData();
  ExpectStillWaiting("save data");
  MakeLevelManager();
  ExpectStillWaiting("level manager");
  MakeWindowManager();
  ExpectStillWaiting("window manager");
  zindle::ScreenManager* screens = MakeScreenManager();
  ExpectStillWaiting("screen manager without a screen");
  // If the routine merely looked for some current screen, Shop would be enough to release the
  // queue.
  ASSERT_TRUE(screens->ChangeScreen("Shop"));
  ASSERT_TRUE(
      StepUntil([&] { return screens->CurrentScreenID() == std::optional<std::string>("Shop"); }, 100));
  ExpectStillWaiting("another screen");

  ASSERT_TRUE(screens->ChangeScreen("Main"));
  ASSERT_TRUE(StepUntil([&] { return Released(); }, 100));
  EXPECT_EQ(screens->CurrentScreenID(), std::optional<std::string>("Main"));
  EXPECT_EQ(calls, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ZindleGame::IsLoaded());
  Frames(5);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ZindleGameStartTest, WithTheScreenMainUpTheQueueStillWaitsForTheSaveData) {
  MakeLevelManager();
  MakeWindowManager();
  zindle::ScreenManager* screens = MakeScreenManager();
  ASSERT_TRUE(screens->ChangeScreen("Main"));
  ASSERT_TRUE(
      StepUntil([&] { return screens->CurrentScreenID() == std::optional<std::string>("Main"); }, 100));
  ExpectStillWaiting("everything but the save data");

  // The save data comes last here and not first, so a routine that took the screen as proof of
  // loaded data would have released the queue already.
  LoadSaveData();
  ASSERT_TRUE(StepUntil([&] { return Released(); }, 5));
}

TEST_F(ZindleGameStartTest, WithoutALevelManagerTheQueueNeverRuns) {
  ASSERT_NO_FATAL_FAILURE(ReadyAllButTheLevelFlow());
  ExpectStillWaiting("no level manager");

  // The start is still waiting after those frames, so a manager that turns up late releases the
  // queue within five more.
  MakeLevelManager();
  ASSERT_TRUE(StepUntil([&] { return Released(); }, 5));
}

// A level flow that is not the level manager: the start asks the interface, not a class.
class StandInLevelFlow : public engine::Behaviour, public zindle::ILevelFlowReadiness {
 public:
  // Changing this plain field notifies nobody, so the start routine has to keep asking.
  bool ready = false;
  bool IsLevelFlowReady() const override { return ready; }
};

TEST_F(ZindleGameStartTest, TheStartWaitsForWhateverLevelFlowIsRegisteredToSayItIsReady) {
  ASSERT_NO_FATAL_FAILURE(ReadyAllButTheLevelFlow());
  // Being in the scene is not enough: the routine finds the level flow as a registered service.
  auto* flow = engine::GameObject::Create("flow")->AddComponent<StandInLevelFlow>();
  ExpectStillWaiting("a level flow that is not registered");

  ZindleGame::AsService<zindle::ILevelFlowReadiness>(flow);
  ExpectStillWaiting("a registered level flow that is not ready");

  flow->ready = true;
  ASSERT_TRUE(StepUntil([&] { return Released(); }, 5));
}

}  // namespace
