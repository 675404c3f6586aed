/*
 * Drives a Player frame by frame and checks the clock, the run loops, pause and quit, the
 * main-thread queue, the frame hooks and log capture. Tests mostly use the manual clock, so frame
 * counts and times are exact sums of the chosen delta. Recorders append what they receive to an
 * Events list, which is then compared in order. That list is declared before the Player so that it
 * outlives the objects pointing to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "tests/platform/engine/engine_test_support.h"

namespace {

using engine::Player;
using engine::Time;
using enginetest::Events;
using enginetest::MakeRecorder;
using enginetest::Recorder;

// Three frames of 0.1 give 0.3. Two more at half scale add 0.05 each to scaled time, making 0.4,
// while unscaled time adds the full 0.1 each and reaches 0.5.
TEST(Clock, ManualClockValuesAcrossFrames) {
  Player player;
  player.SetManualDelta(0.1f);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  player.RunFrames(3);
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
  EXPECT_NEAR(Time::time(), 0.3f, 1e-6f);

  Time::SetTimeScale(0.5f);
  player.RunFrames(2);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_NEAR(Time::time(), 0.4f, 1e-6f);
  EXPECT_NEAR(Time::unscaledTime(), 0.5f, 1e-6f);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST(Clock, FixedStepsFollowScaledTime) {
  struct Counter : engine::Behaviour {
    int fixed = 0;
    float seenDelta = 0.0f;
    float seenTime = 0.0f;
    bool timeWasFixedTime = true;
    // Inside a fixed step the general clock must read as the fixed one: deltaTime is the step
    // length and time equals fixedTime. The flag is and-ed over the steps, so a single mismatch
    // sticks.
    void FixedUpdate() override {
      ++fixed;
      seenDelta = Time::deltaTime();
      seenTime = Time::time();
      timeWasFixedTime = timeWasFixedTime && Time::time() == Time::fixedTime() && Time::inFixedTimeStep();
    }
  };
  Player player;
  auto* c = engine::GameObject::Create("c")->AddComponent<Counter>();
  player.RunFrames(60);  // one second at 1/60
  // One second divided by the 0.02 step gives 50 steps, although there were 60 frames; some frames
  // run no fixed step.
  EXPECT_EQ(c->fixed, 50);
  EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);
  EXPECT_TRUE(c->timeWasFixedTime);
  EXPECT_FALSE(Time::inFixedTimeStep());
  EXPECT_LE(c->seenTime, Time::time());

  // Zero scale freezes game time, so no fixed step comes due, but frames still run and unscaled
  // time still advances.
  Time::SetTimeScale(0.0f);
  player.RunFrames(30);
  EXPECT_EQ(c->fixed, 50);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);

  Time::SetTimeScale(2.0f);
  player.RunFrames(30);  // half a second of frames is a second of game time
  EXPECT_EQ(c->fixed, 100);
}

// The two setters refuse differently: a bad time scale is logged and the old value stays, while a
// bad manual delta throws and leaves the default in place.
TEST(Clock, BadValuesAreRefused) {
  Player player;
  engine::ScopedLogCapture log;
  Time::SetTimeScale(-1.0f);
  Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(log.Count(engine::LogType::Error, "timeScale"), 2);
  EXPECT_THROW(player.SetManualDelta(0.0f), std::invalid_argument);
  EXPECT_THROW(player.SetManualDelta(-0.1f), std::invalid_argument);
  EXPECT_THROW(player.SetManualDelta(std::numeric_limits<float>::infinity()), std::invalid_argument);
  EXPECT_FLOAT_EQ(player.ManualDelta(), Player::kDefaultManualDelta);
}

// Each switch must carry on from the time already reached instead of restarting from the new
// clock's own origin. The last manual step then adds exactly one default delta, and the frame
// count runs on: 30 + 1 + 1 = 32.
TEST(Clock, SwitchingClocksKeepsTimeGoingForward) {
  Player player;
  player.RunFrames(30);
  const double manual = Time::realtimeSinceStartupAsDouble();
  player.SetClock(Player::Clock::Real);
  EXPECT_GE(Time::realtimeSinceStartupAsDouble(), manual);
  player.Step();
  EXPECT_GE(Time::unscaledDeltaTime(), 0.0f);
  EXPECT_LE(Time::unscaledDeltaTime(), Player::kMaximumDeltaTime);
  player.SetClock(Player::Clock::Manual);
  const double back = Time::realtimeSinceStartupAsDouble();
  EXPECT_GE(back, manual);
  player.Step();
  EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), back + Player::kDefaultManualDelta, 1e-6);
  EXPECT_EQ(Time::frameCount(), 32);
}

// Reads fall back to defaults when no player exists, but a write has nowhere to go and throws.
// This holds only while no other test leaves a Player alive.
TEST(Clock, WithoutAPlayerTheClockReadsZero) {
  EXPECT_EQ(Player::Current(), nullptr);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_THROW(Time::SetTimeScale(1.0f), std::logic_error);
}

TEST(RunLoops, RunForAndRunUntilCountFrames) {
  Player player;
  EXPECT_EQ(player.RunFor(1.0), 60);
  player.SetManualDelta(0.25f);
  EXPECT_EQ(player.RunFor(1.0), 4);
  int frames = 0;
  // The condition is asked before each frame. It answers true on the fourth call, so three frames
  // have run by then, which is the 3 in the total below.
  EXPECT_TRUE(player.RunUntil([&frames] { return ++frames > 3; }, 10));
  EXPECT_FALSE(player.RunUntil([] { return false; }, 5));
  EXPECT_EQ(Time::frameCount(), 60 + 4 + 3 + 5);
}

TEST(RunLoops, SteppingInsideAFrameIsRefused) {
  Events events;
  Player player;
  engine::ScopedLogCapture log;
  auto* a = MakeRecorder("a", &events);
  // The nested Step is refused with a logged error, and the outer frame still completes and counts
  // once.
  a->onUpdate = [](Recorder&) { Player::Current()->Step(); };
  player.Step();
  EXPECT_EQ(log.Count(engine::LogType::Error, "already under way"), 1);
  EXPECT_EQ(Time::frameCount(), 1);
}

// A disabled behaviour still hears the pause, because only its object's active state and having
// been woken matter. The inactive object and the one deactivated before its component was added
// stay silent.
TEST(PauseAndQuit, PauseReachesWokenBehavioursOfActiveObjects) {
  Events events;
  Player player;
  MakeRecorder("a", &events);
  auto* disabled = MakeRecorder("disabled", &events);
  disabled->SetEnabled(false);
  auto* inactive = MakeRecorder("inactive", &events);
  inactive->GetGameObject()->SetActive(false);
  auto* asleep = engine::GameObject::Create("asleep");
  asleep->SetActive(false);
  asleep->AddComponent<Recorder>("never-woke", &events);
  events.clear();

  player.SetApplicationPaused(true);
  player.SetApplicationPaused(true);  // no change, no calls
  EXPECT_TRUE(player.IsApplicationPaused());
  player.SetApplicationPaused(false);
  EXPECT_EQ(events, (Events{"a:Pause(true)", "disabled:Pause(true)", "a:Pause(false)", "disabled:Pause(false)"}));
}

TEST(PauseAndQuit, QuitFansOutOnceAndStopsTheRunLoops) {
  Events events;
  Player player;
  auto* a = MakeRecorder("a", &events);
  auto* b = MakeRecorder("b", &events);
  // Starts as true so that the check below also fails if the watcher is never called.
  bool requestedDuringFanOut = true;
  a->onUpdate = [&](Recorder&) {
    if (Time::frameCount() == 3) player.Quit();
  };
  struct QuitWatcher : engine::Behaviour {
    bool* seen = nullptr;
    // The request does not yet read as made while the quit calls are going out, so a nested Quit
    // has to be recognised as a repeat by other means, or the calls would go out twice.
    void OnApplicationQuit() override {
      *seen = Player::Current()->IsQuitRequested();
      Player::Current()->Quit();  // a second request changes nothing
    }
  };
  auto* w = b->GetGameObject()->AddComponent<QuitWatcher>();
  w->seen = &requestedDuringFanOut;
  // Quit comes during the third frame's update; that frame is counted and no further one starts.
  EXPECT_EQ(player.RunFrames(10), 3);
  EXPECT_TRUE(player.IsQuitRequested());
  EXPECT_FALSE(requestedDuringFanOut);
  EXPECT_EQ(std::count(events.begin(), events.end(), "a:Quit"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "b:Quit"), 1);
  EXPECT_EQ(player.RunFrames(5), 0);
  player.Run();  // returns at once
  EXPECT_EQ(Time::frameCount(), 3);
}

TEST(PauseAndQuit, ApplicationQuitReachesThePlayer) {
  engine::Application::Reset();
  Events events;
  {
    Player player;
    MakeRecorder("a", &events);
    // On the main thread the quit takes effect within the call, without waiting for a frame.
    engine::Application::Quit();
    EXPECT_TRUE(player.IsQuitRequested());
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:Quit"), 1);
  }
  engine::Application::Reset();
  {
    // From another thread the request is handed over to the next frame.
    Player player;
    MakeRecorder("b", &events);
    std::thread worker([] { engine::Application::Quit(); });
    worker.join();
    EXPECT_FALSE(player.IsQuitRequested());
    player.Step();
    EXPECT_TRUE(player.IsQuitRequested());
  }
  engine::Application::Reset();
}

TEST(MainThread, CompletionsRunBeforeUpdateAndAFailureDoesNotDropTheRest) {
  Events events;
  Player player;
  engine::ScopedLogCapture log;
  MakeRecorder("a", &events);
  player.Step();
  events.clear();
  // The worker is joined before the step, so all three completions are queued, in this order, when
  // the frame begins.
  std::thread worker([&events] {
    engine::MainThreadQueue::Main().Post([&events] { events.push_back("first"); });
    engine::MainThreadQueue::Main().Post([] { throw std::runtime_error("completion broke"); });
    engine::MainThreadQueue::Main().Post([&events] { events.push_back("third"); });
  });
  worker.join();
  player.Step();
  // FixedUpdate is filtered out because a 1/60 frame is shorter than the 0.02 step, so whether one
  // runs depends on the time built up so far.
  EXPECT_EQ(enginetest::Without(events, {"FixedUpdate"}), (Events{"first", "third", "a:Update", "a:LateUpdate"}));
  EXPECT_EQ(log.Count(engine::LogType::Error, "completion broke"), 1);
  EXPECT_EQ(engine::MainThreadQueue::Main().Pending(), 0u);
}

TEST(MainThread, TeardownDropsWhatIsStillQueued) {
  {
    Player player;
    engine::MainThreadQueue::Main().Post([] { FAIL() << "ran after its player was gone"; });
  }
  Player next;
  // Stepping a second player would run the leftover completion, and its FAIL, if the queue had
  // outlived the first player.
  next.Step();
}

TEST(Hooks, InputAndPhysicsHooksRunAtTheirPlaceInTheFrame) {
  Events events;
  Player player;
  // Equal to the fixed step, so the compared frame holds exactly one FixedUpdate and one physics
  // call.
  player.SetManualDelta(0.02f);
  auto* a = MakeRecorder("a", &events);
  player.SetInputHook([&events] { events.push_back("input"); });
  player.SetPhysicsHook([&events](float) { events.push_back("physics"); });
  player.Step();
  events.clear();
  (void)a;
  player.Step();
  EXPECT_EQ(events, (Events{"input", "a:FixedUpdate", "physics", "a:Update", "a:LateUpdate"}));
  engine::ScopedLogCapture log;
  player.SetPhysicsHook([](float) { throw std::runtime_error("world broke"); });
  player.Step();
  EXPECT_EQ(log.Count(engine::LogType::Error, "world broke"), 1);
}

TEST(Log, CaptureCollectsAndPutsThePreviousSinkBack) {
  std::vector<std::string> outer;
  engine::Log::SetSink([&outer](engine::LogType, const std::string& m) { outer.push_back(m); });
  {
    engine::ScopedLogCapture capture;
    engine::Log::Warning("inner only");
    {
      // With true, messages also go on to the sink that was in place before, here the enclosing
      // capture, which therefore counts "both" as well.
      engine::ScopedLogCapture forwarding(true);
      engine::Log::Error("both");
      EXPECT_EQ(forwarding.Count(engine::LogType::Error), 1);
    }
    EXPECT_EQ(capture.Count(engine::LogType::Warning, "inner"), 1);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "both"), 1);
  }
  engine::Log::Info("outer again");
  // The sink refers to the local vector, so it has to be removed before this test returns.
  engine::Log::ResetSink();
  EXPECT_EQ(outer, (std::vector<std::string>{"outer again"}));
}

}  // namespace
