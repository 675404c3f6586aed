/*
 * Checks at which point of a frame a coroutine resumes, and when it is stopped and its frame
 * freed. Tests start routines on a recorder behaviour, step the player by whole frames and compare
 * event lists or frame numbers. The expected order in a frame is fixed update, physics, routines
 * waiting for the fixed step, Update, routines waiting for time, a condition or the next frame,
 * LateUpdate, then end-of-frame waits. Routine bodies get the lists, counters and flags they write
 * as parameters, because the coroutine frame keeps its parameters while captures stay in the
 * lambda object, which would have to outlive the routine. The by-hand tests drive a Routine
 * through Step without a player.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "tests/platform/engine/engine_test_support.h"

namespace {

using engine::Coroutine;
using engine::Player;
using engine::Routine;
using engine::Time;
using enginetest::Events;
using enginetest::MakeRecorder;
using enginetest::Recorder;
using enginetest::Without;

// Counts how many routine frames are alive: a local of this type lives in the coroutine frame,
// so it is destroyed exactly when the frame is freed.
struct FrameSentinel {
  // Counting starts when the body reaches the local, not when the routine is created, because a
  // body runs nothing before its first step.
  explicit FrameSentinel(int* alive) : alive(alive) { ++*alive; }
  ~FrameSentinel() { --*alive; }
  // A copy would lower the count on destruction without having raised it.
  FrameSentinel(const FrameSentinel&) = delete;
  FrameSentinel& operator=(const FrameSentinel&) = delete;
  int* alive;
};

class Routines : public testing::Test {
 public:
  // Public because routine bodies call it through a plain Routines pointer. A test class derived
  // from the fixture could not reach a protected member that way.
  void Mark(const std::string& m) { events.push_back(m); }

 protected:
  void SetUp() override { host = MakeRecorder("host", &events); }
  // The frame's hooks and the routine's marks, without the clock-dependent fixed steps.
  Events Seen() const { return Without(events, {"FixedUpdate"}); }

  // Declared before the player: its teardown still writes into them.
  Events events;
  int alive = 0;  // routine frames alive, counted by FrameSentinel
  Player player;
  Recorder* host = nullptr;
};

TEST_F(Routines, FirstStepRunsInsideStartCoroutineAndNextFrameResumesAfterUpdate) {
  auto body = [](Routines* t) -> Routine {
    t->Mark("r:1");
    co_await engine::NextFrame{};
    t->Mark("r:2");
    co_await engine::NextFrame{};
    t->Mark("r:3");
  };
  // Gets the host's start-up hooks out of the way, so that after the clear the list holds only
  // what follows the start of the routine.
  player.Step();
  events.clear();
  Coroutine c = host->StartCoroutine(body(this));
  EXPECT_EQ(Seen(), (Events{"r:1"}));
  EXPECT_TRUE(c.IsRunning());
  player.Step();
  player.Step();
  // Each resumption falls between Update and LateUpdate, one wait per frame. The routine ends in
  // the second frame and leaves the host's count at once.
  EXPECT_EQ(Seen(), (Events{"r:1", "host:Update", "r:2", "host:LateUpdate", "host:Update", "r:3", "host:LateUpdate"}));
  EXPECT_TRUE(c.IsFinished());
  EXPECT_EQ(host->RunningCoroutineCount(), 0);
}

TEST_F(Routines, NextFrameFromUpdateNeverResumesInTheSameFrame) {
  int resumed = 0;
  auto body = [](int* n) -> Routine {
    co_await engine::NextFrame{};
    ++*n;
  };
  host->onUpdate = [&](Recorder& self) {
    // The first Step is frame 1. The routine starts during its Update, before that frame's resume
    // point, and must still be passed over there and resume in frame 2.
    if (Time::frameCount() == 1) self.StartCoroutine(body(&resumed));
  };
  player.Step();
  EXPECT_EQ(resumed, 0);
  player.Step();
  EXPECT_EQ(resumed, 1);
}

TEST_F(Routines, WaitForSecondsFollowsScaledTimeAndRealtimeDoesNot) {
  // Each frame adds 0.1 s of real time and, at scale 0.5, 0.05 s of scaled time. A wait of one
  // second from frame 0 therefore ends in frame 10 on the real clock and in frame 20 on the scaled
  // one.
  player.SetManualDelta(0.1f);
  Time::SetTimeScale(0.5f);
  int scaledAt = -1;
  int realAt = -1;
  auto scaled = [](int* at) -> Routine {
    co_await engine::WaitForSeconds{1.0f};
    *at = Time::frameCount();
  };
  auto real = [](int* at) -> Routine {
    co_await engine::WaitForSecondsRealtime{1.0f};
    *at = Time::frameCount();
  };
  host->StartCoroutine(scaled(&scaledAt));
  host->StartCoroutine(real(&realAt));
  player.RunFrames(25);
  EXPECT_EQ(realAt, 10);
  EXPECT_EQ(scaledAt, 20);
}

TEST_F(Routines, ZeroTimeScaleHoldsScaledWaitsOnly) {
  // With the scale at 0 scaled time stands still, so even a wait of 0.05 s cannot come due however
  // many frames run.
  Time::SetTimeScale(0.0f);
  bool scaledDone = false;
  bool realDone = false;
  auto scaled = [](bool* done) -> Routine {
    co_await engine::WaitForSeconds{0.05f};
    *done = true;
  };
  auto real = [](bool* done) -> Routine {
    co_await engine::WaitForSecondsRealtime{0.05f};
    *done = true;
  };
  host->StartCoroutine(scaled(&scaledDone));
  host->StartCoroutine(real(&realDone));
  player.RunFrames(30);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
  // The held wait was not dropped: it goes on once scaled time moves again.
  Time::SetTimeScale(1.0f);
  player.RunFrames(4);
  EXPECT_TRUE(scaledDone);
}

TEST_F(Routines, WaitForSecondsOfZeroStillWaitsAFrame) {
  int at = -1;
  auto body = [](int* at) -> Routine {
    co_await engine::WaitForSeconds{0.0f};
    *at = Time::frameCount();
  };
  player.Step();
  host->StartCoroutine(body(&at));
  EXPECT_EQ(at, -1);
  player.Step();
  // Started after frame 1, so a wait of zero resumes in frame 2, just as NextFrame would.
  EXPECT_EQ(at, 2);
}

TEST_F(Routines, WaitUntilAndWaitWhile) {
  bool flag = false;
  Events marks;
  auto until = [](bool* flag, Events* marks) -> Routine {
    // The condition is tested at the co_await itself. When it already holds the routine does not
    // suspend, so the mark below is written inside StartCoroutine.
    co_await engine::WaitUntil{[] { return true; }};
    marks->push_back("until:already true, no wait");
    co_await engine::WaitUntil{[flag] { return *flag; }};
    marks->push_back("until:" + std::to_string(Time::frameCount()));
  };
  auto whileFn = [](bool* flag, Events* marks) -> Routine {
    // The negated condition makes this routine wait for the same change of the flag as the one
    // above, so both must resume in the same frame.
    co_await engine::WaitWhile{[flag] { return !*flag; }};
    marks->push_back("while:" + std::to_string(Time::frameCount()));
  };
  host->StartCoroutine(until(&flag, &marks));
  host->StartCoroutine(whileFn(&flag, &marks));
  EXPECT_EQ(marks, (Events{"until:already true, no wait"}));
  player.RunFrames(3);
  EXPECT_EQ(marks.size(), 1u);
  // Raised during Update of frame 4: seen after that Update, in the same frame.
  host->onUpdate = [&flag](Recorder&) { flag = true; };
  player.Step();
  EXPECT_EQ(marks, (Events{"until:already true, no wait", "until:4", "while:4"}));
}

TEST_F(Routines, EndOfFrameComesAfterLateUpdate) {
  auto body = [](Routines* t) -> Routine {
    co_await engine::WaitForEndOfFrame{};
    t->Mark("eof:" + std::to_string(Time::frameCount()));
    co_await engine::WaitForEndOfFrame{};
    t->Mark("eof:" + std::to_string(Time::frameCount()));
  };
  player.Step();
  events.clear();
  // Starting from Update of frame 2 puts the first wait ahead of that frame's end, so it resumes
  // still in frame 2. The second wait is made at the end of frame 2 and has to last until the end
  // of frame 3. Clearing the hook keeps the routine from being started again.
  host->onUpdate = [this, body](Recorder& self) {
    self.StartCoroutine(body(this));
    self.onUpdate = nullptr;
  };
  player.Step();
  player.Step();
  EXPECT_EQ(Seen(), (Events{"host:Update", "host:LateUpdate", "eof:2", "host:Update", "host:LateUpdate", "eof:3"}));
}

TEST_F(Routines, WaitForFixedUpdateResumesAfterThePhysicsOfTheNextFixedStep) {
  // The delta equals the fixed step that the physics hook reports, so each of the two compared
  // frames holds one fixed step.
  player.SetManualDelta(0.02f);
  // std::to_string gives "0.020000"; the first four characters leave "0.02".
  player.SetPhysicsHook([this](float dt) { Mark("physics:" + std::to_string(dt).substr(0, 4)); });
  auto body = [](Routines* t) -> Routine {
    co_await engine::WaitForFixedUpdate{};
    t->Mark("fixed-routine dt=" + std::to_string(Time::deltaTime()).substr(0, 4));
    co_await engine::WaitForFixedUpdate{};
    t->Mark("fixed-routine again");
  };
  player.Step();
  events.clear();
  host->StartCoroutine(body(this));
  player.Step();
  player.Step();
  // Compared with the full list, not Seen(), because the place of FixedUpdate is the point here.
  EXPECT_EQ(events, (Events{"host:FixedUpdate", "physics:0.02", "fixed-routine dt=0.02", "host:Update",
                            "host:LateUpdate", "host:FixedUpdate", "physics:0.02", "fixed-routine again",
                            "host:Update", "host:LateUpdate"}));
}

// With waits at 0 this never suspends, so start and end fall into the same step. Otherwise it ends
// that many frames after it started.
Routine Child(Events* marks, int waits) {
  marks->push_back("child:start");
  for (int i = 0; i < waits; ++i) co_await engine::NextFrame{};
  marks->push_back("child:end@" + std::to_string(Time::frameCount()));
}

// The parent starts after five frames, so parentResumesAt is 5 plus childWaits: 0 gives 5, 1 gives
// 6, 3 gives 8. Entering and leaving the child adds no frame of its own.
struct NestCase {
  int childWaits;
  int parentResumesAt;  // frame of the parent's line after `co_await child`
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, instead of
// dumping the bytes of the struct.
void PrintTo(const NestCase& c, std::ostream* os) { *os << c.childWaits << " waits"; }

class NestedRoutine : public Routines, public testing::WithParamInterface<NestCase> {};

TEST_P(NestedRoutine, CostsExactlyTheChildsOwnWaits) {
  Events marks;
  auto parent = [](Events* marks, int waits) -> Routine {
    marks->push_back("parent:before");
    co_await Child(marks, waits);
    marks->push_back("parent:after@" + std::to_string(Time::frameCount()));
  };
  player.RunFrames(5);
  host->StartCoroutine(parent(&marks, GetParam().childWaits));
  // The child's first step ran inside the start.
  ASSERT_GE(marks.size(), 2u);
  EXPECT_EQ(marks[1], "child:start");
  player.RunFrames(5);
  const std::string at = std::to_string(GetParam().parentResumesAt);
  // The same frame number is used for both lines: the parent goes on in the very step in which its
  // child ends.
  EXPECT_EQ(marks, (Events{"parent:before", "child:start", "child:end@" + at, "parent:after@" + at}));
}

INSTANTIATE_TEST_SUITE_P(Waits, NestedRoutine,
                         testing::Values(NestCase{0, 5}, NestCase{1, 6}, NestCase{3, 8}));

TEST_F(Routines, AwaitingAStartedCoroutineWaitsForItsEnd) {
  Events marks;
  auto worker = [](Events* marks) -> Routine {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    marks->push_back("worker:done@" + std::to_string(Time::frameCount()));
  };
  // The handle is taken by value, so the waiter's frame holds its own copy for both awaits.
  auto waiter = [](Coroutine c, Events* marks) -> Routine {
    co_await c;
    marks->push_back("waiter:resumed@" + std::to_string(Time::frameCount()));
    co_await c;  // already over: no wait
    marks->push_back("waiter:again@" + std::to_string(Time::frameCount()));
  };
  Coroutine w = host->StartCoroutine(worker(&marks));
  host->StartCoroutine(waiter(w, &marks));
  player.RunFrames(4);
  // The waiter comes after the worker in start order, so it sees the end in the same frame.
  EXPECT_EQ(marks, (Events{"worker:done@2", "waiter:resumed@2", "waiter:again@2"}));
}

TEST_F(Routines, StoppedByHandleOrAllAndTheirFramesAreFreed) {
  auto forever = [](int* alive) -> Routine {
    FrameSentinel s(alive);
    while (true) co_await engine::WaitForSeconds{100.0f};
  };
  Coroutine one = host->StartCoroutine(forever(&alive));
  host->StartCoroutine(forever(&alive));
  host->StartCoroutine(forever(&alive));
  // All three bodies have already run up to their first wait inside StartCoroutine.
  EXPECT_EQ(alive, 3);
  player.Step();
  host->StopCoroutine(one);
  // The frame is freed within StopCoroutine itself, with no further Step.
  EXPECT_EQ(alive, 2);
  EXPECT_TRUE(one.IsStopped());
  EXPECT_EQ(host->RunningCoroutineCount(), 2);
  // Another behaviour's handle is not this one's to stop.
  Recorder* other = MakeRecorder("other", &events);
  Coroutine foreign = other->StartCoroutine(forever(&alive));
  host->StopCoroutine(foreign);
  EXPECT_TRUE(foreign.IsRunning());
  host->StopAllCoroutines();
  // The foreign routine brought the count back to 3. Stopping all of the host's removes two and
  // leaves the one of the other behaviour, which the player-wide count confirms.
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(player.RunningRoutineCount(), 1);
}

// A plain function pointer is enough because the lambdas listed below capture nothing.
struct EndCase {
  const char* name;
  void (*end)(Recorder* host, Player& p);
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RoutineOwnerEnds : public Routines, public testing::WithParamInterface<EndCase> {};

TEST_P(RoutineOwnerEnds, StopsItsRoutinesAndFreesTheirFrames) {
  int steps = 0;
  auto body = [](int* alive, int* steps) -> Routine {
    FrameSentinel s(alive);
    while (true) {
      co_await engine::NextFrame{};
      ++*steps;
    }
  };
  Coroutine c = host->StartCoroutine(body(&alive, &steps));
  player.RunFrames(2);
  EXPECT_EQ(steps, 2);
  GetParam().end(host, player);
  // Gives an ending that is put off to the end of a frame the time to happen before the checks.
  player.RunFrames(2);
  EXPECT_EQ(alive, 0);
  // Two steps were taken before the ending. The bound leaves room for one more, which a routine
  // may still take while its object waits to be destroyed.
  EXPECT_LE(steps, 3);
  EXPECT_TRUE(c.IsStopped());
}

// The last argument names each test after its case, so the names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineOwnerEnds,
    testing::Values(EndCase{"Disabled", [](Recorder* h, Player&) { h->SetEnabled(false); }},
                    EndCase{"ObjectDeactivated", [](Recorder* h, Player&) { h->GetGameObject()->SetActive(false); }},
                    EndCase{"ParentDeactivated",
                            [](Recorder* h, Player&) {
                              // The host and its object stay switched on themselves; only the
                              // hierarchy above makes them inactive.
                              auto* parent = engine::GameObject::Create("parent");
                              h->GetTransform()->SetParent(parent->GetTransform());
                              parent->SetActive(false);
                            }},
                    EndCase{"Destroyed", [](Recorder* h, Player&) { engine::Destroy(h->GetGameObject()); }},
                    EndCase{"DestroyedImmediately", [](Recorder* h, Player&) { engine::DestroyImmediate(h); }}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(Routines, DisabledOwnerDoesNotRestartThemWhenEnabledAgain) {
  int steps = 0;
  auto body = [](int* steps) -> Routine {
    while (true) {
      co_await engine::NextFrame{};
      ++*steps;
    }
  };
  host->StartCoroutine(body(&steps));
  // No frame runs between the two calls, so the routine has to be dropped by the disabling itself.
  // If that were only noticed in the next frame, the host would be enabled again and the routine
  // would carry on.
  host->SetEnabled(false);
  host->SetEnabled(true);
  player.RunFrames(3);
  EXPECT_EQ(steps, 0);
}

TEST_F(Routines, StoppingItselfFromInsideItsStepEndsAtTheNextSuspension) {
  Events marks;
  // A coroutine frame cannot be destroyed while its body is running. The stop is therefore only
  // noted, and the frame goes when the body reaches its next co_await, which is why the first mark
  // is written and the sentinel still ends at 0.
  auto body = [](Recorder* owner, int* alive, Events* marks) -> Routine {
    FrameSentinel s(alive);
    co_await engine::NextFrame{};
    owner->SetEnabled(false);  // stops this very routine
    marks->push_back("still running until it suspends");
    co_await engine::NextFrame{};
    marks->push_back("never");
  };
  host->StartCoroutine(body(host, &alive, &marks));
  player.RunFrames(3);
  EXPECT_EQ(marks, (Events{"still running until it suspends"}));
  EXPECT_EQ(alive, 0);
}

TEST_F(Routines, StartingOnAnInactiveBehaviourFails) {
  engine::ScopedLogCapture log;
  auto body = [](int* alive) -> Routine {
    FrameSentinel s(alive);
    co_await engine::NextFrame{};
  };
  host->SetEnabled(false);
  Coroutine c = host->StartCoroutine(body(&alive));
  EXPECT_FALSE(c);
  EXPECT_FALSE(c.IsRunning());
  // The body never ran, so no sentinel was ever made.
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(log.Count(engine::LogType::Error, "couldn't be started"), 1);
  // The host is still disabled here. An empty Routine gives an empty handle too.
  EXPECT_FALSE(host->StartCoroutine(Routine()));
}

TEST_F(Routines, AnEscapingExceptionEndsOnlyThatRoutine) {
  engine::ScopedLogCapture log;
  int others = 0;
  auto failing = []() -> Routine {
    co_await engine::NextFrame{};
    throw std::runtime_error("routine broke");
  };
  auto counting = [](int* n) -> Routine {
    while (true) {
      co_await engine::NextFrame{};
      ++*n;
    }
  };
  Coroutine bad = host->StartCoroutine(failing());
  // Started after the failing routine, so it also shows that the exception in frame 1 does not cut
  // short the rest of that frame's resumptions: three frames give three counts.
  host->StartCoroutine(counting(&others));
  player.RunFrames(3);
  // A routine ended by an exception counts as finished, not as stopped, and the exception turns
  // into one logged error.
  EXPECT_TRUE(bad.IsFinished());
  EXPECT_EQ(others, 3);
  EXPECT_EQ(log.Count(engine::LogType::Error, "routine broke"), 1);
}

TEST_F(Routines, ChildExceptionReachesTheParentAtItsAwait) {
  Events marks;
  auto child = []() -> Routine {
    co_await engine::NextFrame{};
    throw std::runtime_error("child broke");
  };
  // Captures the child lambda, which is allowed because the test's own local, and with it the
  // capture, lives until the routine is over.
  auto parent = [child](Events* marks) -> Routine {
    try {
      co_await child();
    } catch (const std::runtime_error& e) {
      marks->push_back(std::string("caught: ") + e.what());
    }
    // C++ does not allow co_await inside a catch handler, so the next wait comes after it. It
    // shows that the parent can still suspend and resume after the failure.
    co_await engine::NextFrame{};
    marks->push_back("parent goes on");
  };
  host->StartCoroutine(parent(&marks));
  player.RunFrames(3);
  EXPECT_EQ(marks, (Events{"caught: child broke", "parent goes on"}));
}

TEST_F(Routines, FailingWaitConditionIsThrownInsideTheRoutine) {
  Events marks;
  auto body = [](Events* marks) -> Routine {
    int calls = 0;
    try {
      // The counter is captured by reference, which holds because it lives in the coroutine frame
      // for the whole wait. The first call is made at the co_await and returns false. The second
      // comes from the player in a later frame and throws, yet the exception surfaces at this
      // co_await, inside the try.
      co_await engine::WaitUntil{[&calls]() -> bool {
        if (++calls == 2) throw std::runtime_error("bad condition");
        return false;
      }};
    } catch (const std::runtime_error& e) {
      marks->push_back(e.what());
    }
  };
  Coroutine c = host->StartCoroutine(body(&marks));
  player.RunFrames(2);
  EXPECT_EQ(marks, (Events{"bad condition"}));
  EXPECT_TRUE(c.IsFinished());
}

TEST_F(Routines, StoppingAParentMidWaitFreesItsNestedChildren) {
  auto inner = [](int* alive) -> Routine {
    FrameSentinel s(alive);
    co_await engine::WaitForSeconds{50.0f};
  };
  auto middle = [inner](int* alive) -> Routine {
    FrameSentinel s(alive);
    // Awaited as a named local here and as a temporary in the outer routine, so both ways of
    // owning a child are covered.
    Routine r = inner(alive);
    co_await r;
  };
  auto outer = [middle](int* alive) -> Routine {
    FrameSentinel s(alive);
    co_await middle(alive);
  };
  Coroutine c = host->StartCoroutine(outer(&alive));
  player.RunFrames(2);
  EXPECT_EQ(alive, 3);
  host->StopCoroutine(c);
  // Destroying the outer frame destroys the child routines it holds, and theirs in turn, so one
  // stop takes the count from 3 to 0.
  EXPECT_EQ(alive, 0);
}

TEST(RoutineTeardown, PlayerTeardownFreesRunningRoutines) {
  // This and the event list stand outside the block because both are written while the player is
  // being destroyed.
  int alive = 0;
  Events events;
  {
    Player player;
    auto* host = MakeRecorder("host", &events);
    auto forever = [](int* alive) -> Routine {
      FrameSentinel s(alive);
      while (true) co_await engine::NextFrame{};
    };
    host->StartCoroutine(forever(&alive));
    host->StartCoroutine(forever(&alive));
    player.Step();
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
}

TEST(RoutineByHand, StepResumesWhateverItWaitsFor) {
  Events marks;
  auto body = [](Events* marks) -> Routine {
    marks->push_back("a");
    co_await engine::WaitForSeconds{1000.0f};
    marks->push_back("b");
    co_await engine::WaitUntil{[] { return false; }};
    marks->push_back("c");
  };
  Routine r = body(&marks);
  EXPECT_TRUE(marks.empty());  // nothing runs before the first step
  // Step returns true while the routine is suspended and false once it has ended. Neither the 1000
  // seconds nor the condition that is always false holds it back, so three steps reach the end.
  EXPECT_TRUE(r.Step());
  EXPECT_EQ(r.CurrentWait(), engine::detail::WaitKind::Seconds);
  EXPECT_TRUE(r.Step());
  EXPECT_FALSE(r.Step());
  EXPECT_TRUE(r.Done());
  // Stepping a finished routine is allowed: it returns false and adds no mark.
  EXPECT_FALSE(r.Step());
  EXPECT_EQ(marks, (Events{"a", "b", "c"}));
}

TEST(RoutineByHand, StepGoesThroughNestedRoutinesAndRethrows) {
  Events marks;
  // The lambda object is gone after this statement, before the first step. That is harmless only
  // because it captures nothing and the list pointer was passed as a parameter.
  Routine r = [](Events* marks) -> Routine {
    co_await Child(marks, 2);
    marks->push_back("after");
    throw std::logic_error("late failure");
  }(&marks);
  EXPECT_TRUE(r.Step());  // child started, waits
  EXPECT_TRUE(r.Step());  // child's second wait
  // The third step ends the child after its two waits, goes straight on into the parent and lets
  // the parent's exception out to the caller. No player exists, so the frame number in the marks
  // is 0.
  EXPECT_THROW(r.Step(), std::logic_error);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(marks, (Events{"child:start", "child:end@0", "after"}));
}

TEST(RoutineByHand, SteppingFromInsideItsOwnStepIsRefused) {
  Routine* self = nullptr;
  bool refused = false;
  // Takes the address of the pointer, since the routine does not exist yet when its arguments are
  // given. The body runs only on the first Step, by which time self has been set.
  Routine r = [](Routine** self, bool* refused) -> Routine {
    try {
      (*self)->Step();
    } catch (const std::logic_error&) {
      *refused = true;
    }
    // The body has no co_await, so this statement is what makes the lambda a coroutine.
    co_return;
  }(&self, &refused);
  self = &r;
  EXPECT_FALSE(r.Step());
  EXPECT_TRUE(refused);
}

TEST_F(Routines, ForwardingAnotherRoutineByHandWaitsOneFramePerStep) {
  Events marks;
  auto inner = [](Events* marks) -> Routine {
    marks->push_back("inner:1@" + std::to_string(Time::frameCount()));
    co_await engine::WaitForSeconds{1000.0f};  // ignored when stepped by hand
    marks->push_back("inner:2@" + std::to_string(Time::frameCount()));
    co_await engine::WaitForEndOfFrame{};
    marks->push_back("inner:3@" + std::to_string(Time::frameCount()));
  };
  auto forwarder = [inner](Events* marks) -> Routine {
    // The inner routine takes its first step inside StartCoroutine, in frame 0, then one step per
    // NextFrame. In frame 2 Step returns false, the loop ends without another wait and the last
    // mark falls in the same frame.
    Routine r = inner(marks);
    while (r.Step()) co_await engine::NextFrame{};
    marks->push_back("forwarder:done@" + std::to_string(Time::frameCount()));
  };
  host->StartCoroutine(forwarder(&marks));
  player.RunFrames(4);
  EXPECT_EQ(marks, (Events{"inner:1@0", "inner:2@1", "inner:3@2", "forwarder:done@2"}));
}

}  // namespace
