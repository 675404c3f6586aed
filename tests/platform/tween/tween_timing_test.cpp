// Where a tween is after exact frame steps: eases, delays, loops, time scale, clocks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/tween/tween.h"
#include "tests/platform/tween/tween_fixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using engine::UpdateType;
using tween_test::Log;
using tween_test::Probe;

namespace {

class TweenTiming : public tween_test::TweenTest {};

TEST_F(TweenTiming, LinearStepsLandOnExactFractions) {
  Probe p;
  Tween t = p.To(10.0f, 1.0f);
  // Quarters are exact in binary, so the steps add up to exactly 1 and the fourth frame ends the
  // tween without a rounding remainder.
  for (float expected : {2.5f, 5.0f, 7.5f}) {
    Frame(0.25f);
    EXPECT_FLOAT_EQ(p.value, expected);
    EXPECT_TRUE(t.IsActive());
  }
  Frame(0.25f);
  EXPECT_EQ(p.value, 10.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTiming, DefaultsAreOutQuadOnScaledTime) {
  float v = 0.0f;
  // Built without Probe, whose tweens run linearly in these tests, so that the default ease stays
  // in force.
  Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
  Frame(0.5f, UpdateType::Unscaled);
  Frame(0.5f, UpdateType::Fixed);
  EXPECT_EQ(v, 0.0f) << "only the scaled clock drives a tween by default";
  Frame(0.5f);
  // Out-quad at half time: 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST_F(TweenTiming, EasedValuesFollowTheChosenEase) {
  Probe p;
  Tween t = p.To(8.0f, 2.0f).SetEase(Ease::InCubic);
  Frame(1.0f);
  EXPECT_FLOAT_EQ(p.value, 1.0f);  // 8 * 0.5^3
  t.SetEase(Ease::OutBack, 0.0f);  // OutBack without overshoot is OutCubic
  // A frame of no length moves nothing but writes again, so the new ease shows at the same
  // position: 1 - 0.5^3 = 0.875.
  Frame(0.0f);
  EXPECT_FLOAT_EQ(p.value, 7.0f);  // 8 * 0.875
}

TEST_F(TweenTiming, CurveEaseSpansTheCurvesKeys) {
  Probe p;
  // Keys over 0..2: a quarter of the tween samples the curve at 0.5, where the smooth step is 0.15625.
  p.To(10.0f, 1.0f).SetEase(engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f));
  Frame(0.25f);
  EXPECT_NEAR(p.value, 1.5625f, 1e-5f);
  Frame(0.75f);
  EXPECT_EQ(p.value, 10.0f);
}

TEST_F(TweenTiming, EndValuesAreExactWhateverTheSteps) {
  struct Case {
    float from, to;
    Ease ease;
  };
  for (const Case c : {Case{0.1f, 0.7f, Ease::Linear}, Case{0.0f, 1.0f, Ease::OutBounce},
                       Case{-3.3f, 17.9f, Ease::InOutElastic}, Case{5.0f, 0.3f, Ease::OutBack}}) {
    // Drops any tween left from the previous case, since its lambdas refer to a v that no longer
    // exists.
    engine::TweenManager::Reset();
    float v = c.from;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, c.to, 1.0f).SetEase(c.ease);
    // Four steps of 0.3 make 1.2 s, so the last one overshoots the end. The exact comparison
    // demands the given end value itself, not one rebuilt from start, difference and ease.
    Frames(4, 0.3f);
    EXPECT_EQ(v, c.to) << engine::Eases::Name(c.ease);
  }
}

TEST_F(TweenTiming, StartValueIsReadWhenTheTweenStarts) {
  Probe p;
  p.value = 5.0f;
  p.To(10.0f, 1.0f).SetDelay(0.5f);
  p.value = 0.0f;
  Frame(0.25f);
  p.value = 2.0f;  // still waiting: this is the value it will start from
  Frame(0.25f);
  // The delay is used up exactly, so the tween starts at position zero and writes back the value
  // it has just read.
  EXPECT_FLOAT_EQ(p.value, 2.0f);
  Frame(0.5f);
  // Half way from 2 to 10: 2 + 8 * 0.5.
  EXPECT_FLOAT_EQ(p.value, 6.0f);
}

TEST_F(TweenTiming, DelayWritesNothingThenCarriesTheRestOfTheFrame) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f).SetDelay(0.5f);
  log.Attach(t);
  Frame(0.25f);
  EXPECT_EQ(p.writes, 0);
  // A tween waiting out its delay counts as playing, though it has not reported its start.
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(log.Count("start"), 0);
  Frame(0.5f);  // 0.25 of delay left, 0.25 of play
  EXPECT_EQ(log.Count("start"), 1);
  EXPECT_FLOAT_EQ(p.value, 2.5f);
}

TEST_F(TweenTiming, DelayComesBeforeTheFirstLoopOnly) {
  Probe p;
  p.To(10.0f, 1.0f).SetDelay(0.5f).SetLoops(2);
  Frame(0.5f);
  // One full loop plus 0.25 of the next; a second wait would keep the value from reaching 2.5.
  Frame(1.25f);
  EXPECT_FLOAT_EQ(p.value, 2.5f) << "the second loop starts without waiting again";
}

TEST_F(TweenTiming, RestartLoopsJumpBack) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f).SetLoops(3, LoopType::Restart);
  log.Attach(t);
  Frame(1.5f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
  EXPECT_EQ(t.CompletedLoops(), 1);
  EXPECT_EQ(log.Count("step"), 1);
  Frame(1.5f);
  EXPECT_EQ(p.value, 10.0f);
  // The end of the last loop counts as a step too, next to the completion.
  EXPECT_EQ(log.Count("step"), 3);
  EXPECT_EQ(log.Count("complete"), 1);
}

TEST_F(TweenTiming, YoyoPlaysTheSameEasedPathBackAndEndsOnTheStart) {
  float v = 0.0f;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(v, 7.5f);  // out-quad at 0.5
  // At 1.25 s in all, the way back is 0.25 old, so the position is 0.75 and the value 10 * (1 -
  // 0.25^2).
  Frame(0.75f);
  EXPECT_FLOAT_EQ(v, 9.375f);  // back at 0.75 of the way: out-quad(0.75)
  Frame(0.25f);
  EXPECT_FLOAT_EQ(v, 7.5f);
  Frame(0.5f);
  EXPECT_EQ(v, 0.0f);
}

TEST_F(TweenTiming, IncrementalLoopsCarryOn) {
  Probe p;
  p.To(10.0f, 1.0f).SetLoops(3, LoopType::Incremental);
  Frame(1.5f);
  // The second loop starts where the first ended: 10 + 10 * 0.5.
  EXPECT_FLOAT_EQ(p.value, 15.0f);
  Frame(1.5f);
  EXPECT_EQ(p.value, 30.0f);
}

TEST_F(TweenTiming, EndlessLoopsNeverEnd) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f).SetLoops(-1);
  log.Attach(t);
  // Crosses ten loop ends in one frame, and each of them is reported as its own step.
  Frame(10.25f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FLOAT_EQ(p.value, 2.5f);
  EXPECT_EQ(t.CompletedLoops(), 10);
  EXPECT_EQ(log.Count("step"), 10);
  EXPECT_EQ(log.Count("complete"), 0);
  EXPECT_TRUE(std::isinf(t.FullDuration()));
}

TEST_F(TweenTiming, OneLongFrameCrossesEveryLoop) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f).SetLoops(3);
  log.Attach(t);
  // The 4 s beyond the three loops are dropped.
  Frame(7.0f);
  EXPECT_EQ(p.value, 10.0f);
  EXPECT_EQ(log.Count("step"), 3);
  EXPECT_EQ(log.Count("complete"), 1);
}

TEST_F(TweenTiming, ZeroLengthCompletesAtTheFirstUpdate) {
  Probe p;
  Log log;
  // Five loops of no length collapse into a single step, as the counts below show.
  Tween t = p.To(4.0f, 0.0f).SetLoops(5);
  log.Attach(t);
  EXPECT_EQ(p.writes, 0);
  Frame(0.0f);
  EXPECT_EQ(p.value, 4.0f);
  EXPECT_EQ(log.Count("complete"), 1);
  EXPECT_EQ(log.Count("step"), 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTiming, NegativeOrBrokenDurationsCountAsZero) {
  Probe a, b;
  a.To(1.0f, -2.0f);
  // NaN compares false with everything, so a plain test for less than zero would let it through.
  b.To(2.0f, std::numeric_limits<float>::quiet_NaN());
  Frame(0.01f);
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_EQ(b.value, 2.0f);
}

TEST_F(TweenTiming, TimeScaleIsPerTween) {
  Probe fast, normal, stopped;
  fast.To(10.0f, 1.0f).SetTimeScale(2.0f);
  normal.To(10.0f, 1.0f);
  stopped.To(10.0f, 1.0f).SetTimeScale(0.0f);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(fast.value, 5.0f);
  EXPECT_FLOAT_EQ(normal.value, 2.5f);
  EXPECT_EQ(stopped.value, 0.0f);
}

TEST_F(TweenTiming, TimeScaleAlsoScalesTheDelay) {
  Probe p;
  p.To(10.0f, 1.0f).SetDelay(1.0f).SetTimeScale(4.0f);
  // At scale 4 this frame is worth 1 s, the whole delay.
  Frame(0.25f);
  EXPECT_EQ(p.writes, 1);  // delay used up exactly: start values written
  // Worth 0.5 s at scale 4, half of the tween.
  Frame(0.125f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
}

TEST_F(TweenTiming, EachClockDrivesOnlyItsOwnTweens) {
  Probe normal, unscaled, fixed;
  normal.To(10.0f, 1.0f);
  unscaled.To(10.0f, 1.0f).SetUpdate(UpdateType::Unscaled);
  fixed.To(10.0f, 1.0f).SetUpdate(UpdateType::Fixed);
  // Each clock gets a different pattern of steps, so a tween driven by a foreign clock as well
  // would end up too far along.
  Frame(0.5f, UpdateType::Unscaled);
  Frame(0.25f, UpdateType::Fixed);
  Frame(0.25f, UpdateType::Fixed);
  Frame(0.125f, UpdateType::Normal);
  EXPECT_FLOAT_EQ(unscaled.value, 5.0f);
  EXPECT_FLOAT_EQ(fixed.value, 5.0f);
  EXPECT_FLOAT_EQ(normal.value, 1.25f);
}

TEST_F(TweenTiming, NegativeAndBrokenFrameTimesDoNotMoveAnything) {
  Probe p;
  p.To(10.0f, 1.0f);
  Frame(0.5f);
  Frame(-0.25f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
  // Added to the elapsed time, a NaN would spoil every later position.
  Frame(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(p.value, 5.0f);
}

TEST_F(TweenTiming, RelativeEndIsAnOffsetFromTheStart) {
  Probe p;
  p.value = 5.0f;
  p.To(3.0f, 1.0f).SetRelative();
  Frame(1.0f);
  EXPECT_EQ(p.value, 8.0f);
}

TEST_F(TweenTiming, FromJumpsToTheGivenValueAndPlaysBackToTheCurrentOne) {
  Probe p;
  p.value = 5.0f;
  // Swaps the ends: the tween runs from 10 back to the 5 found now.
  p.To(10.0f, 1.0f).From();
  EXPECT_EQ(p.value, 10.0f) << "written at once, before any frame";
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 7.5f);
  Frame(0.5f);
  EXPECT_EQ(p.value, 5.0f);
}

TEST_F(TweenTiming, RelativeFromStartsAtAnOffset) {
  Probe p;
  p.value = 5.0f;
  // SetRelative comes first because From writes at once and must already know that 3 is an offset:
  // 5 + 3 = 8.
  p.To(3.0f, 1.0f).SetRelative().From();
  EXPECT_EQ(p.value, 8.0f);
  Frame(1.0f);
  EXPECT_EQ(p.value, 5.0f);
}

TEST_F(TweenTiming, GotoWritesSilentlyAndTheNextStepGoesOnFromThere) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 2.0f).SetLoops(2);
  log.Attach(t);
  // With loops of 2 s this is 0.5 s into the second, a quarter of the way. The loop end jumped
  // over is not reported.
  t.Goto(2.5f);
  EXPECT_FLOAT_EQ(p.value, 2.5f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 2.5f);
  EXPECT_TRUE(log.events.empty());
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
}

TEST_F(TweenTiming, GotoTheEndCompletesOnTheNextUpdate) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f);
  log.Attach(t);
  t.Goto(5.0f);  // clamped
  EXPECT_EQ(p.value, 10.0f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(log.Count("complete"), 0);
  // Goto only moved the position; even a frame of no length then delivers the completion.
  Frame(0.0f);
  EXPECT_EQ(log.Count("complete"), 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTiming, DurationQueries) {
  Probe p;
  Tween t = p.To(1.0f, 1.5f).SetLoops(3).SetDelay(0.25f);
  EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
  // Three loops of 1.5 s; the delay is not included.
  EXPECT_FLOAT_EQ(t.FullDuration(), 4.5f);
  EXPECT_FLOAT_EQ(t.Delay(), 0.25f);
  EXPECT_EQ(t.Loops(), 3);
  Frame(2.0f);
  // Elapsed time leaves out the delay: 2 - 0.25, which is one whole loop and 0.25 of the next.
  EXPECT_FLOAT_EQ(t.Elapsed(), 1.75f);
  EXPECT_EQ(t.CompletedLoops(), 1);
}

}  // namespace
