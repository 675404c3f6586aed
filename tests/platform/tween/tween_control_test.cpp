// Completing, killing, playing backwards, rewinding and restarting.

#include <gtest/gtest.h>

#include "platform/tween/tween.h"
#include "tests/platform/tween/tween_fixture.h"

using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using tween_test::Log;
using tween_test::Probe;

namespace {

// Steers single tweens through their handles and checks the value, the state and the events that
// follow. Frame brings a tween to a known point, then a command such as Complete, Kill, Rewind or
// PlayBackwards acts on it at once or changes what the next frames do. Auto-kill decides whether a
// tween can be used after it reaches an end, so tests that go on from there switch it off first.
// Clearing the log before a command isolates its own events.
class TweenControl : public tween_test::TweenTest {};

using Events = std::vector<std::string>;

TEST_F(TweenControl, CompleteJumpsToTheEndWithItsCallbacks) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f).SetLoops(2);
  log.Attach(t);
  Frame(0.25f);
  log.events.clear();
  t.Complete();
  EXPECT_EQ(p.value, 10.0f);
  // The jump writes once but reports a step for each of the two loops it closes, then completion
  // and removal.
  EXPECT_EQ(log.events, Events({"update", "step", "step", "complete", "kill"}));
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, CompleteWithoutCallbacksOnlyMovesTheValue) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f);
  log.Attach(t);
  Frame(0.25f);
  log.events.clear();
  t.Complete(false);
  EXPECT_EQ(p.value, 10.0f);
  EXPECT_EQ(log.events, Events({"kill"})) << "removal is still reported";
}

TEST_F(TweenControl, CompletingATweenThatNeverRanReadsItsStartFirst) {
  Probe p;
  p.value = 4.0f;
  Log log;
  // Completing skips the three-second delay. The start value 4 must still be read before the jump,
  // or the later Rewind would have nothing to return to. No "play" is logged, as no frame ever
  // ran.
  Tween t = p.To(10.0f, 1.0f).SetAutoKill(false).SetDelay(3.0f);
  log.Attach(t);
  t.Complete();
  EXPECT_EQ(p.value, 10.0f);
  EXPECT_EQ(log.events, Events({"start", "update", "step", "complete"}));
  t.Rewind();
  EXPECT_EQ(p.value, 4.0f);
}

TEST_F(TweenControl, CompleteOnAnEndlessTweenEndsTheCurrentLoop) {
  Probe p;
  Log log;
  // Each loop starts where the last one ended: 2.5 loops give 20 + 5 = 25. With no final loop to
  // jump to, Complete closes the third one at 30.
  Tween t = p.To(10.0f, 1.0f).SetLoops(-1, LoopType::Incremental);
  log.Attach(t);
  Frame(2.5f);
  EXPECT_FLOAT_EQ(p.value, 25.0f);
  t.Complete();
  EXPECT_EQ(p.value, 30.0f);
  EXPECT_EQ(log.Count("complete"), 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, KillLeavesTheValueWhereItIs) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f);
  log.Attach(t);
  Frame(0.5f);
  t.Kill();
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
  EXPECT_EQ(log.Count("complete"), 0);
  EXPECT_EQ(log.Count("kill"), 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, KillWithCompletionFinishesFirst) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f);
  log.Attach(t);
  Frame(0.5f);
  log.events.clear();
  t.Kill(true);
  EXPECT_EQ(p.value, 10.0f);
  EXPECT_EQ(log.events, Events({"update", "step", "complete", "kill"}));
}

TEST_F(TweenControl, AKilledHandleIsInertAndSafe) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f);
  log.Attach(t);
  t.Kill();
  const int writes = p.writes;
  log.events.clear();
  // Setters on a dead handle still return something to chain on, and the failing handler would
  // expose any that took effect.
  t.SetDelay(1.0f).SetLoops(3).SetEase(engine::Ease::InBack).OnComplete([] { FAIL(); });
  t.Play();
  t.Restart();
  t.Goto(0.5f);
  t.PlayBackwards();
  t.Complete();
  t.Kill(true);
  Frame(1.0f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(p.writes, writes);
  EXPECT_TRUE(log.events.empty());

  // A handle that never had a tween behaves like a killed one, and AddCallback gives 0 when
  // nothing was registered.
  Tween empty;
  empty.Complete();
  empty.Kill();
  empty.PlayBackwards();
  EXPECT_FALSE(empty.IsActive());
  EXPECT_FALSE(static_cast<bool>(empty));
  EXPECT_EQ(empty.AddCallback(engine::TweenEvent::Complete, [] {}), 0);
}

TEST_F(TweenControl, AutoKillOffKeepsAFinishedTweenAround) {
  Probe p;
  Tween t = p.To(10.0f, 1.0f).SetAutoKill(false);
  Frame(1.0f);
  // Finished but still held by the manager: active, complete and no longer playing.
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  const int writes = p.writes;
  t.Play();
  Frame(1.0f);
  EXPECT_EQ(p.writes, writes) << "nothing left to play forward";
  t.Restart();
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
}

TEST_F(TweenControl, PauseHoldsAndPlayResumes) {
  Probe p;
  Tween t = p.To(10.0f, 1.0f);
  Frame(0.25f);
  t.Pause();
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
  EXPECT_EQ(Tweens::TotalActive(), 1);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 2.5f);
  t.Play();
  Frame(0.25f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
}

TEST_F(TweenControl, AnUnstartedPausedTweenWaitsForPlay) {
  Probe p;
  Tween t = p.To(10.0f, 1.0f).SetDelay(0.5f);
  // Pausing before the first frame holds the delay too, so the two seconds that follow do not use
  // it up.
  t.Pause();
  Frame(2.0f);
  EXPECT_EQ(p.writes, 0);
  t.Play();
  Frame(0.5f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
}

TEST_F(TweenControl, BackwardPlayReachesTheStartAndRewinds) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f);
  log.Attach(t);
  Frame(0.5f);
  t.PlayBackwards();
  EXPECT_TRUE(t.IsBackwards());
  Frame(0.25f);
  EXPECT_FLOAT_EQ(p.value, 2.5f);
  // Only 0.25 s is left to the start, so the surplus is dropped and the value stops at 0.
  Frame(0.5f);
  EXPECT_EQ(p.value, 0.0f);
  EXPECT_EQ(log.Count("rewind"), 1);
  EXPECT_EQ(log.Count("complete"), 0);
  EXPECT_EQ(log.Count("kill"), 1) << "auto-kill ends it at the start";
}

TEST_F(TweenControl, BackwardPlayWalksBackThroughLoops) {
  Probe p;
  Tween t = p.To(10.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
  Frame(1.25f);
  EXPECT_FLOAT_EQ(p.value, 7.5f);  // the reversed loop, a quarter in
  t.PlayBackwards();
  // 1.25 - 0.75 = 0.5, which crosses back into the first loop, so the count of completed loops
  // drops from 1 to 0.
  Frame(0.75f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);  // back in the first loop, half way
  EXPECT_EQ(t.CompletedLoops(), 0);
  Frame(0.75f);
  EXPECT_EQ(p.value, 0.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, PlayForwardTurnsABackwardPlayAround) {
  Probe p;
  Tween t = p.To(10.0f, 1.0f);
  t.SetEase(engine::Ease::Linear);
  Frame(0.5f);
  t.PlayBackwards();
  Frame(0.25f);
  t.PlayForward();
  // The playhead went from 0.5 back to 0.25 and now forward to 0.75.
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 7.5f);
}

// The window close: a finished tween kept alive, played back after a delay, ending at the start.
TEST_F(TweenControl, CompletedSilentlyThenPlayedBackAfterADelay) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f).SetDelay(0.5f).SetAutoKill(false);
  log.Attach(t);
  t.Complete(false);
  EXPECT_EQ(p.value, 10.0f);
  t.PlayBackwards();
  // Set after turning round, this delay is served before the backward play: two frames of 0.125
  // use it up, then half a second brings the value to 5.
  t.SetDelay(0.25f);
  // Switched on again only now, as it would have ended the tween at the silent completion above.
  t.SetAutoKill(true);
  Frame(0.125f);
  EXPECT_EQ(p.value, 10.0f);
  Frame(0.125f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
  Frame(0.5f);
  EXPECT_EQ(p.value, 0.0f);
  EXPECT_EQ(log.Count("rewind"), 1);
  EXPECT_EQ(log.Count("complete"), 0);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, KillWithCompletionOfABackwardTweenEndsAtTheStartAndRewinds) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f).SetAutoKill(false);
  log.Attach(t);
  t.Complete(false);
  t.PlayBackwards();
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
  // Finishing follows the direction of play, so for a backward tween the end is the start value
  // and the event is a rewind.
  t.Kill(true);
  EXPECT_EQ(p.value, 0.0f);
  EXPECT_EQ(log.Count("rewind"), 1);
  EXPECT_EQ(log.Count("complete"), 0);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, RewindGoesBackPausedAndServesTheDelayAgain) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f).SetDelay(0.5f);
  log.Attach(t);
  Frame(1.0f);
  t.Rewind();
  EXPECT_EQ(p.value, 0.0f);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(log.Count("rewind"), 1);
  t.Rewind();
  EXPECT_EQ(log.Count("rewind"), 1) << "already at the start";
  t.Play();
  // This half second goes to the delay, which Rewind has made due again.
  Frame(0.5f);
  EXPECT_EQ(p.value, 0.0f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
}

TEST_F(TweenControl, RestartPlaysAgainFromTheStartValues) {
  Probe p;
  p.value = 2.0f;
  Log log;
  Tween t = p.To(10.0f, 1.0f).SetDelay(0.25f);
  log.Attach(t);
  // A quarter second goes to the delay and half a second to playing: 2 + 8 * 0.5 = 6.
  Frame(0.75f);
  EXPECT_FLOAT_EQ(p.value, 6.0f);
  p.value = 100.0f;  // the start is not read again
  // Writes the remembered start at once, which overwrites the 100.
  t.Restart();
  EXPECT_EQ(p.value, 2.0f);
  Frame(0.25f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 6.0f);
  // Without the delay half a second gives 6; with it only 0.25 s would count and the value would
  // be 4.
  t.Restart(false);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 6.0f) << "without its delay";
  EXPECT_EQ(log.Count("start"), 1);
}

}  // namespace
