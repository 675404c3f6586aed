/*
 * Feeds a timing hand-picked frame times, with no engine loop or real clock, and compares its
 * outputs and events update by update. ProcessPlay has to come before the updates, as it prepares
 * the run that Update then advances. The second half skips the run and checks the pure mapping
 * instead: GetT turns raw progress into a value by range, shift, split, yoyo and ease, and
 * GetTByFunction applies the ease alone. One test replaces the random source in the shared
 * VisualContext and has to restore it.
 */
#include "visuals/timing/time_controler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/visuals/timing/timing_test_support.h"
#include "visuals/framework/visual_context.h"

namespace {

using visualstest::Drive;
using visualstest::LinearTiming;
using zindle::visuals::TimeControler;
using zindle::visuals::TimeDimension;
using Ease = TimeControler::EaseFunctions;
using Strings = std::vector<std::string>;

// A size mismatch returns from this helper before any element is read, but the calling test goes
// on. Updates are numbered from 1 to match the event strings.
void ExpectOutputs(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "update " << i + 1;
}

// ---- the loop counters ----

TEST(TimeControlerTest, OneLoopEndsInTheUpdateAfterItReachesOne) {
  TimeControler t = LinearTiming(1);
  t.ProcessPlay();
  const auto run = Drive(t, std::vector<float>(7, 0.25f));
  ExpectOutputs(run.outputs, {0.25f, 0.5f, 0.75f, 1, 1, 1, 1});
  // Exactly 1 after the fourth does not end the loop; the fifth carries it past, the sixth sees it.
  EXPECT_EQ(run.events, (Strings{"1:ProgressStart", "6:ProcessEnd,ProgressCompleted,TIMING"}));
  EXPECT_TRUE(t.IsCompleted());
}

TEST(TimeControlerTest, NoLoopsGivesTheStartThenTheEnd) {
  TimeControler t = LinearTiming(0);
  // A range away from 0 and 1 tells start and end apart: the first update gives 2, the next gives
  // 5. TIMING comes at once, without a ProgressStart or ProgressCompleted before it.
  t.TDimension.TRange = {2, 5};
  t.ProcessPlay();
  const auto run = Drive(t, {0.25f, 0.25f, 0.25f});
  ExpectOutputs(run.outputs, {2, 5, 5});
  EXPECT_EQ(run.events, (Strings{"1:TIMING"}));
}

TEST(TimeControlerTest, EndlessLoopsNeverComplete) {
  TimeControler t = LinearTiming(-1);
  t.ProcessPlay();
  // A loop takes five updates from one start to the next, so ends are seen at 6, 11, 16 and so on;
  // 396 = 1 + 5 * 79 is the last within 400.
  const auto run = Drive(t, std::vector<float>(400, 0.25f));
  EXPECT_FALSE(t.IsCompleted());
  // Without a pause, the update that sees a loop end starts the next one.
  EXPECT_EQ(run.events.back(), "396:ProcessEnd,ProgressStart");
  // The counter must stay at -1: counting it down would lose the mark for endless loops.
  EXPECT_EQ(t.m_SequenceT.m_BasicT.m_cTimes, -1);
}

TEST(TimeControlerTest, ThePauseAfterALoopCountsFromTheUpdateThatSeesItsEnd) {
  TimeControler t = LinearTiming(2);
  t.Delay = 0.5f;
  t.ProcessPlay();
  std::vector<bool> progressing;
  std::vector<float> outputs;
  for (int i = 0; i < 9; ++i) {
    outputs.push_back(t.Update(0.25f));
    progressing.push_back(t.IsLoopingProgressing());
  }
  // Update 6 sees the end and pauses (0.25 left), 7 ends the pause and already advances.
  ExpectOutputs(outputs, {0.25f, 0.5f, 0.75f, 1, 1, 1, 0.25f, 0.5f, 0.75f});
  // The flag drops in update 6 alone. The output is 1 from update 4 to 6, so it cannot tell the
  // pause from the end of a loop.
  EXPECT_EQ(progressing, (std::vector<bool>{true, true, true, true, true, false, true, true, true}));
}

TEST(TimeControlerTest, ASequenceRepeatsTheRunAfterItsPause) {
  TimeControler t = LinearTiming(1);
  t.Duration = 0.5f;
  // One sequence loop means one repetition, so two runs in all. ProgressCompleted ends each run,
  // while TIMING waits for the last.
  t.SequenceLoops = 1;
  t.SequenceLoopDelay = 1.0f;
  t.ProcessPlay();
  const auto run = Drive(t, std::vector<float>(12, 0.25f));
  // Between the runs: the end is seen at 4, the pause of 1 s runs out at 7, which rewinds the run;
  // 8 starts it.
  ExpectOutputs(run.outputs, {0.5f, 1, 1, 1, 1, 1, 0, 0.5f, 1, 1, 1, 1});
  EXPECT_EQ(run.events, (Strings{"1:ProgressStart", "4:ProcessEnd,ProgressCompleted", "8:ProgressStart",
                                 "11:ProcessEnd,ProgressCompleted,TIMING"}));
}

TEST(TimeControlerTest, AFirstWaitRaisesItsEventAndHoldsTheStart) {
  TimeControler t = LinearTiming(1);
  t.FirstDelay = 0.5f;
  t.ProcessPlay();
  // The first update leaves 0.25 s of the wait and returns the start value; the second uses up the
  // rest and advances by its full 0.25.
  const auto run = Drive(t, {0.25f, 0.25f, 0.25f});
  ExpectOutputs(run.outputs, {0, 0.25f, 0.5f});
  EXPECT_EQ(run.events, (Strings{"1:FirstTimeDelayStart", "2:ProgressStart"}));
}

TEST(TimeControlerTest, ADurationOfZeroIsRaisedToTheMinimum) {
  TimeControler t = LinearTiming(1);
  t.Duration = 0.0f;
  t.ProcessPlay();
  const auto run = Drive(t, {0.25f, 0.25f});
  // The minimum is written back into the public field. Progress grows by frame time over duration,
  // so a zero there could not be divided by.
  EXPECT_FLOAT_EQ(t.Duration, TimeControler::MINIMAL_DURATION);
  EXPECT_EQ(run.events, (Strings{"1:ProgressStart", "2:ProcessEnd,ProgressCompleted,TIMING"}));
}

// ---- play modes ----

TEST(TimeControlerTest, OnceModesRestartOnlyTheFirstTime) {
  TimeControler t = LinearTiming(-1);
  t._PlayMode = TimeControler::PlayMode::FromBeginOnce;
  int resets = 0;
  // Has to be set before the first ProcessPlay, which already counts as a restart.
  t.RESET_FROM_ENABLE = [&resets] { ++resets; };
  t.ProcessPlay();
  t.Update(0.25f);
  t.Update(0.25f);
  t.ProcessPlay();
  EXPECT_EQ(resets, 1);
  // The second ProcessPlay left the progress at 0.5, so this update continues to 0.75. After the
  // switch to FromBegin the same call starts over and gives 0.25.
  EXPECT_NEAR(t.Update(0.25f), 0.75f, 1e-6f);
  t._PlayMode = TimeControler::PlayMode::FromBegin;
  t.ProcessPlay();
  EXPECT_EQ(resets, 2);
  EXPECT_NEAR(t.Update(0.25f), 0.25f, 1e-6f);
}

TEST(TimeControlerTest, RandomInTimeStartsAtTheInjectedPoint) {
  // Fixes the random start: 0.4 plus one step of 0.25 gives 0.65.
  zindle::visuals::VisualContext::Get().randomValue = [] { return 0.4f; };
  TimeControler t = LinearTiming(-1);
  t._PlayMode = TimeControler::PlayMode::RandomInTime;
  t.ProcessPlay();
  const auto run = Drive(t, {0.25f});
  EXPECT_NEAR(run.outputs[0], 0.65f, 1e-6f);
  EXPECT_EQ(run.events, (Strings{"1:ProgressStart"}));
  // With a first wait, the wait is what is random ((1 - 0.4) of it), and it raises no event.
  t.FirstDelay = 1.0f;
  t.ProcessPlay();
  // The wait is 0.6 s: 0.5 leaves 0.1, and the next update ends it. The unused 0.15 is not
  // deducted from or carried into the progress, which advances by the whole 0.25.
  const auto waited = Drive(t, {0.5f, 0.25f});
  ExpectOutputs(waited.outputs, {0, 0.25f});
  EXPECT_EQ(waited.events, (Strings{"2:ProgressStart"}));
  // The context outlives this test, so a random value left at 0.4 would leak into later ones.
  zindle::visuals::VisualContext::Get().reset();
}

TEST(TimeControlerTest, AStoppedTimingHoldsItsStartAndRaisesNothingUntilPlayed) {
  TimeControler t = LinearTiming(1);
  t.TDimension.TRange = {1, 1.25f};
  t._PlayMode = TimeControler::PlayMode::OnPlay;
  t.ProcessPlay();
  t.Stop();
  // Eight updates make 2 s, twice the loop, so a timing that kept running unseen would have
  // completed by now.
  const auto stopped = Drive(t, std::vector<float>(8, 0.25f));
  ExpectOutputs(stopped.outputs, std::vector<float>(8, 1.0f));
  EXPECT_TRUE(stopped.events.empty());
  EXPECT_FALSE(t.IsCompleted());
  EXPECT_FALSE(t.IsLoopingProgressing());
  t.Play();
  const auto played = Drive(t, {0.5f, 0.5f, 0.25f, 0.25f});
  // Play starts from the beginning: 0.5 of the range 1 to 1.25 is 1.125. The third update carries
  // the progress past 1 and the fourth sees the end.
  ExpectOutputs(played.outputs, {1.125f, 1.25f, 1.25f, 1.25f});
  EXPECT_EQ(played.events, (Strings{"1:ProgressStart", "4:ProcessEnd,ProgressCompleted,TIMING"}));
}

// ---- GetT ----

struct GetTCase {
  const char* what;
  TimeDimension dimension;
  Ease ease;
  // Raw progress before ease and range are applied; the expected value is already in the units of
  // the range.
  float t;
  float expected;
};

// Takes a plain function pointer, so the lambdas cannot capture. It lets a constant be built in
// one expression although several fields are set.
TimeDimension Dim(void (*shape)(TimeDimension&)) {
  TimeDimension d;
  shape(d);
  return d;
}

class GetT : public testing::TestWithParam<GetTCase> {};

TEST_P(GetT, MapsTheRawProgress) {
  const GetTCase& c = GetParam();
  // No ProcessPlay or Update is needed here: GetT depends on the settings and its argument.
  TimeControler t;
  t.TDimension = c.dimension;
  t.EaseFunction = c.ease;
  EXPECT_NEAR(t.GetT(c.t), c.expected, 1e-4f) << c.what;
}

const TimeDimension kPlain;
// Goes up and back within one loop: 0.25 gives 0.5, 0.5 gives 1, and 1 is back at 0.
const TimeDimension kYoyo = Dim([](TimeDimension& d) { d.YoyoEmulation = true; });
const TimeDimension kSplit = Dim([](TimeDimension& d) { d.TSplit = 2; });
const TimeDimension kSplitHold = Dim([](TimeDimension& d) {
  d.TSplit = 2;
  d.TSplitPercentDelay = 0.5f;
});
// The moving part has no length left, so the value jumps to the end of its split. Progress 0 must
// still give 0 and not the result of a division by zero.
const TimeDimension kSplitAllHold = Dim([](TimeDimension& d) {
  d.TSplit = 2;
  d.TSplitPercentDelay = 1.0f;
});
// Wraps only beyond the end: 0.5 + 0.5 stays 1, while 0.75 + 0.5 = 1.25 becomes 0.25.
const TimeDimension kShift = Dim([](TimeDimension& d) { d.TShift = 0.5f; });
// At progress 0 the shifted value inside 1 to 2 is 1.25, which mirrors to 2 + 1 - 1.25 = 1.75.
const TimeDimension kReversedShift = Dim([](TimeDimension& d) {
  d.TRange = {2, 1};
  d.TShift = 0.25f;
});
const TimeDimension kReversed = Dim([](TimeDimension& d) { d.TRange = {2, 1}; });
// The end value replaces the output at progress 1 alone; 0.9 still gives 0.9.
const TimeDimension kCustomEnd = Dim([](TimeDimension& d) {
  d.TEndValue = TimeDimension::TimeEndValue::Custom;
  d.TEndValueCustom = 0.3f;
});
const TimeDimension kStartEnd = Dim([](TimeDimension& d) {
  d.TEndValue = TimeDimension::TimeEndValue::Start;
  d.TRange = {3, 4};
});

INSTANTIATE_TEST_SUITE_P(
    Table, GetT,
    testing::Values(GetTCase{"yoyo 0.25", kYoyo, Ease::Linear, 0.25f, 0.5f},
                    GetTCase{"yoyo 0.5", kYoyo, Ease::Linear, 0.5f, 1.0f},
                    GetTCase{"yoyo 0.75", kYoyo, Ease::Linear, 0.75f, 0.5f},
                    GetTCase{"yoyo 1", kYoyo, Ease::Linear, 1.0f, 0.0f},
                    GetTCase{"split 0.25", kSplit, Ease::Linear, 0.25f, 0.25f},
                    GetTCase{"split 0.5", kSplit, Ease::Linear, 0.5f, 0.5f},
                    GetTCase{"split 1", kSplit, Ease::Linear, 1.0f, 1.0f},
                    GetTCase{"split hold 0.3", kSplitHold, Ease::Linear, 0.3f, 0.5f},
                    GetTCase{"split hold 0.1", kSplitHold, Ease::Linear, 0.1f, 0.2f},
                    GetTCase{"split hold 0.6", kSplitHold, Ease::Linear, 0.6f, 0.7f},
                    GetTCase{"split all hold 0", kSplitAllHold, Ease::Linear, 0.0f, 0.0f},
                    GetTCase{"split all hold 0.3", kSplitAllHold, Ease::Linear, 0.3f, 0.5f},
                    GetTCase{"shift 0", kShift, Ease::Linear, 0.0f, 0.5f},
                    GetTCase{"shift 0.5", kShift, Ease::Linear, 0.5f, 1.0f},
                    GetTCase{"shift 0.75", kShift, Ease::Linear, 0.75f, 0.25f},
                    // A reversed range mirrors inside itself: x + y - r.
                    GetTCase{"reversed shift 0", kReversedShift, Ease::Linear, 0.0f, 1.75f},
                    GetTCase{"reversed shift 0.5", kReversedShift, Ease::Linear, 0.5f, 1.25f},
                    GetTCase{"reversed no shift", kReversed, Ease::Linear, 0.25f, 1.75f},
                    GetTCase{"custom end", kCustomEnd, Ease::Linear, 1.0f, 0.3f},
                    GetTCase{"custom end before 1", kCustomEnd, Ease::Linear, 0.9f, 0.9f},
                    GetTCase{"start end", kStartEnd, Ease::Linear, 1.0f, 3.0f},
                    GetTCase{"quarter sin", kPlain, Ease::QuaterSin, 0.5f, std::sin(0.5f * 1.57079f)},
                    GetTCase{"digital 0.49", kPlain, Ease::Digital, 0.49f, 1.0f},
                    GetTCase{"digital 0.5", kPlain, Ease::Digital, 0.5f, 0.0f}));

TEST(TimeControlerTest, ShiftedRangesOfEitherDirectionStayInside) {
  TimeControler t;
  t.EaseFunction = Ease::Linear;
  t.TDimension.TRange = {2, 1};
  t.TDimension.TShift = 0.3f;
  // Covers both ends, where a wrap in the wrong direction would leave the range first.
  for (int i = 0; i <= 20; ++i) {
    const float r = t.GetT(static_cast<float>(i) / 20.0f);
    EXPECT_GE(r, 1.0f - 1e-5f);
    EXPECT_LE(r, 2.0f + 1e-5f);
  }
  t.TDimension.TRange = {0, 1};
  t.TDimension.TShift = -0.25f;
  // A negative shift wraps from the other side: 0 - 0.25 becomes 0.75.
  EXPECT_NEAR(t.GetT(0.0f), 0.75f, 1e-5f);
}

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

class Eases : public testing::TestWithParam<EaseCase> {};

TEST_P(Eases, UseTheFrameworksConstants) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(TimeControler::GetTByFunction(c.t, c.ease), c.expected, 1e-5f);
}

// Expected values use shortened constants such as 1.57079, so exact ones would drift from the
// table. Linear clamps its input. InOutCubic follows 8 * t^4, giving 0.03125 at 0.25. OutElastic
// crosses 1 exactly at 0.0875, a quarter of its 0.35 period, and stays slightly off 1 at the end.
// A value outside the enum yields 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Eases,
    testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::Linear, 1.7f, 1.0f},
                    EaseCase{Ease::Linear, -1.0f, 0.0f}, EaseCase{Ease::QuaterSin, 1.0f, std::sin(1.57079f)},
                    EaseCase{Ease::HalfSin, 1.0f, std::sin(3.1415f)}, EaseCase{Ease::Sin, 0.0f, 0.0f},
                    EaseCase{Ease::Sin, 0.5f, (std::cos(6.283f * 0.0f) + 1) * 0.5f},
                    EaseCase{Ease::Sin, 0.25f, (std::cos(0.75f * 6.283f) + 1) * 0.5f},
                    EaseCase{Ease::OutQuint, 0.5f, 1.0f - 0.03125f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                    EaseCase{Ease::InOutCubic, 0.25f, 8.0f * 0.25f * 0.25f * 0.25f * 0.25f},
                    EaseCase{Ease::InOutCubic, 0.75f, 1.0f - 8.0f * 0.25f * 0.25f * 0.25f * 0.25f},
                    EaseCase{Ease::OutElastic, 0.0875f, 1.0f}, EaseCase{Ease::OutElastic, 1.0f,
                                                                        1.0f + std::pow(2.0f, -10.0f) *
                                                                                   std::sin(0.9125f * 6.2831853f / 0.35f)},
                    EaseCase{static_cast<Ease>(42), 0.2f, 1.0f}));

TEST(TimeControlerTest, TheDefaultCustomCurveIsTheSmoothStep) {
  TimeControler t;
  t.CustomEase = true;
  // With 3t^2 - 2t^3, 0.25 gives 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(t.GetT(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);
}

}  // namespace
