/*
 * Drives sequence actions by hand, one Update call per simulated frame, and checks in which update
 * things happen and which callbacks fire. Routine actions write their steps to a log, so the order
 * of work can be compared as text. Tween actions have two inputs: Update serves the delay and
 * starts the tween, while the tween manager's clock moves and completes it. The sequence tests
 * build on the same actions to show how a parent starts, removes, completes and kills its
 * children.
 */
#include "core/sequencer/sequence_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/sequencer/tween_sequence_action.h"
#include "platform/tween/tween.h"
#include "tests/core/sequencer/test_actions.h"

namespace {

using seqtest::CallbackCounts;
using seqtest::StepsAction;
using zindle::ASequenceAction;
using zindle::Sequence;
using zindle::TweenSequenceAction;
using Strings = std::vector<std::string>;

// ---- start delays ----

struct DelayCase {
  // Seconds and frames are both start delays; startsInUpdate is the 1-based update in which the
  // first step must appear.
  float seconds;
  std::uint16_t frames;
  float dt;
  int startsInUpdate;
};

// The update that uses up a delay doesn't also start the action. With 0.25 s at 0.1 s, three
// updates bring the rest to 0.15, 0.05 and below zero, so the step comes in the fourth. Two extra
// frames move it to the sixth. The 0.5 s case at 0.125 s reaches exactly zero after four updates
// and starts in the fifth.
TEST(StartDelay, SecondsFirstThenFramesThenTheFirstStep) {
  const DelayCase cases[] = {
      {0.0f, 0, 0.1f, 1}, {0.25f, 0, 0.1f, 4}, {0.0f, 1, 0.1f, 2},   {0.0f, 3, 0.1f, 4},
      {0.25f, 2, 0.1f, 6}, {0.5f, 0, 0.125f, 5}, {0.05f, 0, 0.1f, 2},
  };
  for (const DelayCase& c : cases) {
    Strings log;
    StepsAction action(5, &log);
    action.SetDelay(c.seconds);
    action.SetFrameDelay(c.frames);
    int started = 0;
    // The limit of ten turns an action that never starts into a failed comparison with 0 instead
    // of an endless loop.
    for (int update = 1; update <= 10 && started == 0; ++update) {
      action.Update(c.dt);
      if (!log.empty()) started = update;
    }
    EXPECT_EQ(started, c.startsInUpdate) << c.seconds << " s + " << c.frames << " frames at " << c.dt;
    EXPECT_TRUE(action.IsPlaying());
  }
}

TEST(StartDelay, ResetServesTheFrameDelayAgain) {
  Strings log;
  StepsAction action(1, &log);
  action.SetFrameDelay(2);
  // Two updates serve the frame delay, the third runs the single step and the fourth ends the
  // routine.
  for (int i = 0; i < 4; ++i) action.Update(0.1f);
  ASSERT_TRUE(action.IsCompleted());
  log.clear();
  action.Reset(0.0f, false, false);
  EXPECT_EQ(action.RemainingFrameDelay(), 0);  // disposing the finished run dropped it
  action.SetFrameDelay(2);
  action.Update(0.1f);
  action.Update(0.1f);
  EXPECT_TRUE(log.empty());
  action.Update(0.1f);
  EXPECT_EQ(log, Strings{"a.step0"});
}

// ---- routine actions ----

TEST(RoutineAction, ThreeStepsCompleteInTheFourthUpdate) {
  Strings log;
  StepsAction action(3, &log);
  CallbackCounts counts;
  counts.Attach(action);
  // A routine of n steps needs n + 1 updates, because it must be resumed once more after its last
  // step to reach its end. Three steps therefore leave it unfinished after three updates.
  for (int i = 0; i < 3; ++i) {
    action.Update(0.1f);
    EXPECT_FALSE(action.IsCompleted()) << "update " << i + 1;
  }
  action.Update(0.1f);
  EXPECT_TRUE(action.IsCompleted());
  EXPECT_FALSE(action.IsPlaying());
  EXPECT_EQ(log, (Strings{"a.step0", "a.step1", "a.step2", "a.end"}));
  EXPECT_EQ(counts.play, 1);
  EXPECT_EQ(counts.complete, 1);
  EXPECT_EQ(action.started, 1);
  EXPECT_EQ(action.finished, 1);
  // A further update on a completed action must not report completion again.
  action.Update(0.1f);
  EXPECT_EQ(counts.complete, 1);
}

TEST(RoutineAction, TheRoutineReadsTheUpdatesTimeStep) {
  StepsAction action(3, nullptr);
  action.Update(0.1f);
  action.Update(0.25f);
  action.Update(0.5f);
  // The steps must see the delta of the update that resumed them, not one remembered from the
  // start.
  EXPECT_EQ(action.deltas, (std::vector<float>{0.1f, 0.25f, 0.5f}));
}

TEST(RoutineAction, KillOnACompletedActionDoesNothing) {
  StepsAction action(0, nullptr);
  CallbackCounts counts;
  counts.Attach(action);
  // With no steps the routine ends in its first update.
  action.Update(0.1f);
  ASSERT_TRUE(action.IsCompleted());
  action.Kill(false);
  EXPECT_EQ(counts.kill, 0);
  EXPECT_EQ(counts.disposed, 0);
  // Completion alone leaves an action active; it becomes inactive when it is disposed, which the
  // ignored Kill doesn't do.
  EXPECT_TRUE(action.IsActive());
}

TEST(RoutineAction, KillWithCompletionCompletesThenDisposes) {
  Strings log;
  StepsAction action(3, &log);
  Strings calls;
  action.SetOnKill([&](ASequenceAction*) { calls.push_back("kill"); });
  action.SetOnComplete([&](ASequenceAction*) { calls.push_back("complete"); });
  action.SetOnDisposed([&](ASequenceAction*) { calls.push_back("disposed"); });
  action.Update(0.1f);
  action.Kill(true);
  // The order is part of the contract: a kill handler runs before completion is reported, and
  // disposal comes last.
  EXPECT_EQ(calls, (Strings{"kill", "complete", "disposed"}));
  EXPECT_FALSE(action.IsActive());
  EXPECT_FALSE(action.HasActiveCoroutine());
  // A disposed action ignores updates, so the log keeps its single step.
  action.Update(0.1f);
  EXPECT_EQ(log, Strings{"a.step0"});
}

TEST(RoutineAction, CompleteDropsTheRoutine) {
  Strings log;
  StepsAction action(3, &log);
  action.Update(0.1f);
  action.Complete(true);
  EXPECT_TRUE(action.IsCompleted());
  EXPECT_FALSE(action.HasActiveCoroutine());
  // Complete abandons the routine where it stands instead of running it to its end, so code after
  // the last step is skipped.
  EXPECT_EQ(action.finished, 0);
}

// ---- dispose and reset ----

TEST(ActionReset, OnAnActiveActionEndsItsRunAndAnswersFalse) {
  StepsAction action(5, nullptr);
  CallbackCounts counts;
  counts.Attach(action);
  action.Update(0.1f);
  // False means the action was still active when Reset was called. The second argument decides
  // whether the interrupted run is completed or just disposed; here it is disposed.
  EXPECT_FALSE(action.Reset(0.3f, false, true));
  EXPECT_EQ(counts.disposed, 1);  // the unfinished run was disposed
  EXPECT_EQ(counts.complete, 0);
  EXPECT_TRUE(action.IsActive());
  EXPECT_FALSE(action.IsPlaying());
  EXPECT_FALSE(action.HasActiveCoroutine());
  EXPECT_FLOAT_EQ(action.RemainingDelay(), 0.3f);
  EXPECT_FLOAT_EQ(action.Delay(), 0.3f);
}

TEST(ActionReset, CompletingTheActiveRunOnRequest) {
  StepsAction action(5, nullptr);
  CallbackCounts counts;
  counts.Attach(action);
  action.Update(0.1f);
  EXPECT_FALSE(action.Reset(0.0f, true, true));
  EXPECT_EQ(counts.complete, 1);
  // Completing the old run takes the place of the disposed notification, so an owner sees one or
  // the other here, not both.
  EXPECT_EQ(counts.disposed, 0);
  EXPECT_FALSE(action.IsCompleted());
  // The callbacks are gone: the owner sets them again.
  action.Update(0.1f);
  // The new run has started, yet the count still shows the first run's play.
  EXPECT_EQ(counts.play, 1);
}

TEST(ActionReset, OnADisposedActionAnswersTrueAndRunsAgain) {
  Strings log;
  StepsAction action(1, &log);
  action.Update(0.1f);
  action.Update(0.1f);
  action.Dispose();
  ASSERT_FALSE(action.IsActive());
  // True because the action was already disposed, so there was no run to end; compare the false
  // answers for active actions above.
  EXPECT_TRUE(action.Reset(0.0f, false, false));
  EXPECT_TRUE(action.IsActive());
  EXPECT_FALSE(action.IsCompleted());
  log.clear();
  action.Update(0.1f);
  action.Update(0.1f);
  EXPECT_EQ(log, (Strings{"a.step0", "a.end"}));
  EXPECT_TRUE(action.IsCompleted());
}

TEST(ActionDispose, ClearsDelaysCallbacksAndIdentifiers) {
  StepsAction action(1, nullptr);
  int disposed = 0;
  action.SetDelay(2.0f);
  action.SetFrameDelay(4);
  action.SetObjectID(std::string("owner"));
  // The handler is called with the action itself, and it runs even though Dispose also clears the
  // callbacks.
  action.SetOnDisposed([&](ASequenceAction* a) {
    ++disposed;
    EXPECT_EQ(a, &action);
  });
  action.Dispose();
  EXPECT_EQ(disposed, 1);
  EXPECT_FALSE(action.IsActive());
  EXPECT_FALSE(action.ObjectID().has_value());
  EXPECT_EQ(action.Delay(), 0.0f);
  EXPECT_EQ(action.RemainingDelay(), 0.0f);
  EXPECT_EQ(action.FrameDelay(), 0);
  EXPECT_EQ(action.RemainingFrameDelay(), 0);
  EXPECT_FALSE(static_cast<bool>(action.OnDisposed()));
  // A second Dispose does nothing: the handler has been dropped and the count stays at 1.
  action.Dispose();
  EXPECT_EQ(disposed, 1);
}

// ---- tween actions (the tween clock is driven by hand) ----

class TweenActionTest : public ::testing::Test {
 protected:
  // The tween manager is global. Resetting it on both sides keeps tweens left over from one test
  // from being advanced by another test's ticks.
  void SetUp() override { engine::TweenManager::Reset(); }
  void TearDown() override { engine::TweenManager::Reset(); }
  static void Tick(float dt) { engine::TweenManager::Update(engine::UpdateType::Normal, dt); }
  engine::Tween MakeTween(float duration) {
    // The setter captures the fixture, so the tween must not be ticked after the fixture is gone;
    // the reset in TearDown comes before that.
    engine::Tween t = engine::Tweens::Float(0.0f, 1.0f, duration, [this](float v) { value = v; });
    // Linear easing makes the value equal to the elapsed share of the duration, so midpoints can
    // be checked by simple arithmetic.
    t.SetEase(engine::Ease::Linear);
    return t;
  }
  // Starts outside the tween's 0 to 1 range, so an untouched value can be told from one the tween
  // wrote.
  float value = -1.0f;
};

TEST_F(TweenActionTest, TheTweenWaitsForTheDelayThenRunsOnItsOwnClock) {
  engine::Tween tween = MakeTween(0.5f);
  TweenSequenceAction action(tween, 0.25f);
  CallbackCounts counts;
  counts.Attach(action);
  // The clock advances 0.3 s in all, longer than the 0.25 s delay, so an unheld tween would have
  // written a value by now.
  for (int i = 0; i < 3; ++i) {
    Tick(0.1f);
    action.Update(0.1f);
  }
  EXPECT_EQ(value, -1.0f);  // held while the delay was served
  EXPECT_EQ(counts.play, 0);
  // The third update used up the delay; this fourth one starts the tween.
  action.Update(0.1f);
  EXPECT_EQ(counts.play, 1);
  EXPECT_TRUE(action.IsPlaying());
  // Half of the 0.5 s duration gives half of the range.
  Tick(0.25f);
  EXPECT_NEAR(value, 0.5f, 1e-5);
  Tick(0.25f);
  EXPECT_EQ(value, 1.0f);
  // Completion arrives from within the clock's tick; no further action update is needed.
  EXPECT_TRUE(action.IsCompleted());
  EXPECT_EQ(counts.complete, 1);
}

TEST_F(TweenActionTest, KillWithoutCompletionCallsOnKillButNotOnComplete) {
  TweenSequenceAction action(MakeTween(1.0f), 0.0f);
  CallbackCounts counts;
  counts.Attach(action);
  action.Update(0.1f);
  Tick(0.1f);
  // The handle is copied before the kill, so the tween can still be examined after its action has
  // been disposed.
  engine::Tween tween = action.Tween;
  action.Kill(false);
  EXPECT_EQ(counts.kill, 1);
  EXPECT_EQ(counts.complete, 0);
  EXPECT_EQ(counts.disposed, 1);
  EXPECT_FALSE(action.IsActive());
  EXPECT_FALSE(tween.IsActive());
  EXPECT_LT(value, 1.0f);
}

TEST_F(TweenActionTest, KillWithCompletionEndsTheTweenAtItsEnd) {
  TweenSequenceAction action(MakeTween(1.0f), 0.0f);
  CallbackCounts counts;
  counts.Attach(action);
  action.Update(0.1f);
  action.Kill(true);
  // Killing with completion jumps the tween to its end value, although no tick has moved it.
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(counts.complete, 1);
  EXPECT_EQ(counts.kill, 1);
  EXPECT_FALSE(action.IsActive());
}

TEST_F(TweenActionTest, CompleteWithAndWithoutTheTweensCallbacks) {
  for (bool withCallbacks : {true, false}) {
    engine::Tween tween = MakeTween(1.0f);
    int tweenCompletes = 0;
    tween.OnComplete([&] { ++tweenCompletes; });
    TweenSequenceAction action(tween, 0.5f);
    CallbackCounts counts;
    counts.Attach(action);
    // The action is completed while its 0.5 s delay is still pending, so it never played. The
    // argument governs the tween's own completion callback; the action's OnComplete fires either
    // way.
    action.Complete(withCallbacks);
    EXPECT_EQ(value, 1.0f) << withCallbacks;
    EXPECT_TRUE(action.IsCompleted());
    EXPECT_EQ(counts.complete, 1) << withCallbacks;
    EXPECT_EQ(tweenCompletes, withCallbacks ? 1 : 0);
    EXPECT_FALSE(action.Tween.IsActive());
  }
}

TEST_F(TweenActionTest, AnEmptyTweenIsRefused) {
  EXPECT_THROW(TweenSequenceAction(engine::Tween(), 0.0f), std::invalid_argument);
}

TEST_F(TweenActionTest, ResetWithANewTweenEndsTheOldOne) {
  auto action = std::make_shared<TweenSequenceAction>(MakeTween(1.0f), 0.0f);
  action->Update(0.1f);
  engine::Tween old = action->Tween;
  float second = 0.0f;
  engine::Tween fresh = engine::Tweens::Float(0.0f, 2.0f, 0.2f, [&](float v) { second = v; });
  // Reset answers false because the old run was active. The replaced tween is killed rather than
  // left running beside the new one.
  EXPECT_FALSE(action->Reset(fresh, 0.0f, false, false));
  EXPECT_FALSE(old.IsActive());
  EXPECT_FALSE(action->IsPlaying());
  Tick(0.1f);
  EXPECT_EQ(second, 0.0f);  // held until the action plays it
  // This update starts the new tween; the next tick covers its whole 0.2 s and so also completes
  // the action.
  action->Update(0.1f);
  Tick(0.2f);
  EXPECT_EQ(second, 2.0f);
  EXPECT_TRUE(action->IsCompleted());
}

TEST_F(TweenActionTest, AFreedActionIsNotReachedByItsTweensCompletion) {
  // The handle outlives the action in the inner scope. Destroying the action doesn't kill the
  // tween, which still reaches 1, so the link back from tween to action has to be cut.
  engine::Tween tween = MakeTween(0.2f);
  {
    TweenSequenceAction action(tween, 0.0f);
    action.Update(0.1f);
  }
  Tick(0.3f);  // would call into the freed action
  EXPECT_EQ(value, 1.0f);
}

// ---- sequences ----

TEST(SequenceSequential, TheNextActionRunsInTheSameUpdate) {
  Strings log;
  Sequence seq;
  seq.Actions.push_back(std::make_shared<StepsAction>(0, &log, "a"));
  seq.Actions.push_back(std::make_shared<StepsAction>(1, &log, "b"));
  seq.Update(0.1f);  // plays; a completes and b takes its first step in the same update
  EXPECT_EQ(log, (Strings{"a.end", "b.step0"}));
  // A finished action leaves the list in the same pass, which leaves b alone.
  EXPECT_EQ(seq.Actions.size(), 1u);
  seq.Update(0.1f);
  EXPECT_EQ(log, (Strings{"a.end", "b.step0", "b.end"}));
  EXPECT_TRUE(seq.IsCompleted());
  EXPECT_TRUE(seq.Actions.empty());
}

TEST(SequenceSequential, AnActionWaitsForTheOneBeforeIt) {
  Strings log;
  Sequence seq;
  auto a = std::make_shared<StepsAction>(2, &log, "a");
  auto b = std::make_shared<StepsAction>(0, &log, "b");
  seq.Actions = {a, b};
  seq.Update(0.1f);
  seq.Update(0.1f);
  EXPECT_EQ(log, (Strings{"a.step0", "a.step1"}));
  // a has two steps, so it ends in the third update; b has none and both starts and ends in what
  // remains of that update.
  seq.Update(0.1f);
  EXPECT_EQ(log, (Strings{"a.step0", "a.step1", "a.end", "b.end"}));
  EXPECT_FALSE(a->IsActive());  // finished actions are disposed
  EXPECT_FALSE(b->IsActive());
}

TEST(SequenceSequential, InactiveActionsArePassedOver) {
  Strings log;
  Sequence seq;
  auto dead = std::make_shared<StepsAction>(3, &log, "dead");
  // Disposed before the sequence sees it, so its three steps are never run and don't delay b.
  dead->Dispose();
  seq.Actions = {dead, std::make_shared<StepsAction>(0, &log, "b")};
  seq.Update(0.1f);
  EXPECT_EQ(log, Strings{"b.end"});
  EXPECT_TRUE(seq.IsCompleted());
}

TEST(SequenceParallel, ActionsRunSideBySideAndLeaveOnTheNextPass) {
  Strings log;
  Sequence seq;
  seq.RunActionsInParallel = true;
  auto a = std::make_shared<StepsAction>(0, &log, "a");
  auto b = std::make_shared<StepsAction>(1, &log, "b");
  seq.Actions = {a, b};
  // Both actions get an update in this pass, unlike in sequential mode, where b would wait for a
  // to end.
  seq.Update(0.1f);
  EXPECT_EQ(log, (Strings{"a.end", "b.step0"}));
  EXPECT_EQ(seq.Actions.size(), 2u);  // a is disposed but still listed
  EXPECT_FALSE(a->IsActive());
  // The index is -1 again once a pass is over.
  EXPECT_EQ(seq.CurrentUpdateIndex(), -1);
  seq.Update(0.1f);
  EXPECT_EQ(log, (Strings{"a.end", "b.step0", "b.end"}));
  // b has ended, but the list is cleaned in the next pass, so a parallel sequence completes one
  // update after its last action.
  EXPECT_FALSE(seq.IsCompleted());
  seq.Update(0.1f);
  EXPECT_TRUE(seq.Actions.empty());
  EXPECT_TRUE(seq.IsCompleted());
}

TEST(SequenceDelay, TheSequenceServesItsOwnDelayFirst) {
  Strings log;
  Sequence seq;
  seq.SetFrameDelay(2);
  seq.Actions.push_back(std::make_shared<StepsAction>(0, &log));
  // Two updates are spent on the sequence's own frame delay, during which its children aren't
  // updated.
  seq.Update(0.1f);
  seq.Update(0.1f);
  EXPECT_TRUE(log.empty());
  seq.Update(0.1f);
  EXPECT_EQ(log, Strings{"a.end"});
}

TEST(SequenceComplete, CompletesEveryActionAndItself) {
  Strings log;
  Sequence seq;
  CallbackCounts counts;
  counts.Attach(seq);
  auto a = std::make_shared<StepsAction>(3, &log, "a");
  auto b = std::make_shared<StepsAction>(3, &log, "b");
  CallbackCounts bCounts;
  bCounts.Attach(*b);
  seq.Actions = {a, b};
  seq.Update(0.1f);
  // b is still waiting behind a and has never started, yet it is completed and reports it. Neither
  // routine is resumed, so the log keeps the one step from before.
  seq.Complete(true);
  EXPECT_TRUE(seq.IsCompleted());
  EXPECT_TRUE(seq.Actions.empty());
  EXPECT_EQ(counts.complete, 1);
  EXPECT_EQ(bCounts.complete, 1);
  EXPECT_EQ(log, Strings{"a.step0"});
}

TEST(SequenceComplete, CompletesAlsoWhileItsDelayIsServed) {
  Sequence seq;
  seq.SetDelay(5.0f);
  seq.Actions.push_back(std::make_shared<StepsAction>(3, nullptr));
  // Most of the 5 s delay is still left; Complete doesn't wait for it.
  seq.Update(0.1f);
  seq.Complete(true);
  EXPECT_TRUE(seq.IsCompleted());
  EXPECT_TRUE(seq.Actions.empty());
}

TEST(SequenceKill, KillsEveryActionThenItself) {
  Sequence seq;
  CallbackCounts counts, aCounts;
  counts.Attach(seq);
  auto a = std::make_shared<StepsAction>(3, nullptr);
  aCounts.Attach(*a);
  seq.Actions = {a};
  seq.Update(0.1f);
  // The kill reaches the running child and fires its own handler. Without completion, neither
  // child nor parent reports complete, and both end up inactive.
  seq.Kill(false);
  EXPECT_EQ(aCounts.kill, 1);
  EXPECT_EQ(aCounts.complete, 0);
  EXPECT_EQ(counts.kill, 1);
  EXPECT_EQ(counts.complete, 0);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(a->IsActive());
}

TEST(SequenceTracks, TracksRunAlongsideAndHoldTheSequenceOpen) {
  Strings log;
  Sequence seq;
  auto track = std::make_shared<Sequence>();
  track->Actions.push_back(std::make_shared<StepsAction>(2, &log, "t"));
  seq.TrackSequences()["fx"] = track;
  seq.Actions.push_back(std::make_shared<StepsAction>(0, &log, "main"));
  seq.Update(0.1f);  // the main action ends; the track takes its first step
  EXPECT_EQ(log, (Strings{"main.end", "t.step0"}));
  EXPECT_TRUE(seq.Actions.empty());
  // The main list is already empty, but the track takes its second step here and keeps the
  // sequence open. It ends in the third update, and the sequence then completes, disposes the
  // track and drops it from the map.
  seq.Update(0.1f);
  EXPECT_FALSE(seq.IsCompleted());
  seq.Update(0.1f);
  EXPECT_TRUE(seq.IsCompleted());
  EXPECT_TRUE(seq.TrackSequences().empty());
  EXPECT_FALSE(track->IsActive());
  EXPECT_EQ(log, (Strings{"main.end", "t.step0", "t.step1", "t.end"}));
}

TEST(SequenceEmpty, AnEmptySequenceCompletesOnItsFirstUpdate) {
  Sequence seq;
  CallbackCounts counts;
  counts.Attach(seq);
  // Play and complete are both reported from this one update, so an owner waiting for completion
  // isn't left hanging by an empty list.
  seq.Update(0.1f);
  EXPECT_TRUE(seq.IsCompleted());
  EXPECT_EQ(counts.play, 1);
  EXPECT_EQ(counts.complete, 1);
}

}  // namespace
