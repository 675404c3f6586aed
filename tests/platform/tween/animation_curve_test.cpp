/*
 * Checks a curve that interpolates between keyframes with cubic Hermite segments and holds the end
 * values outside them. A Keyframe lists time, value, in-tangent and out-tangent, in that order. A
 * segment uses the out-tangent of its left key and the in-tangent of its right key, both scaled by
 * the time between the two. The last test covers how keys are ordered and replaced.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/tween/animation_curve.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

TEST(AnimationCurveEvaluate, LinearKeysGiveAStraightLine) {
  // The slope is 10 / 2 = 5 per unit of time, so time 0.5 gives 2.5.
  const AnimationCurve c = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
  EXPECT_NEAR(c.Evaluate(0.5f), 2.5f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(1.0f), 5.0f, 1e-5f);
}

TEST(AnimationCurveEvaluate, FlatTangentsGiveTheSmoothStep) {
  const AnimationCurve c = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  // h01(s) = 3s^2 - 2s^3
  EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(c.Evaluate(0.75f), 0.84375f, 1e-6f);
}

TEST(AnimationCurveEvaluate, TangentsAreScaledByTheSegmentLength) {
  // Slope 2 leaving (0, 0) into (2, 1): at s = 0.5, h10 * span * m0 = 0.125 * 2 * 2 = 0.5, plus h01 = 0.5.
  const AnimationCurve c({Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{2.0f, 1.0f, 0.0f, 0.0f}});
  EXPECT_NEAR(c.Evaluate(1.0f), 1.0f, 1e-6f);
  // And the in-tangent of the right key: slope -1 entering (2, 1) from flat (0, 0).
  const AnimationCurve d({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{2.0f, 1.0f, -1.0f, 0.0f}});
  // h11 = s^3 - s^2 = -0.125; -0.125 * 2 * -1 = 0.25; plus h01 = 0.5.
  EXPECT_NEAR(d.Evaluate(1.0f), 0.75f, 1e-6f);
}

TEST(AnimationCurveEvaluate, ThreeKeysUseTheSegmentAroundTheTime) {
  // The tangents match the straight lines up to (1, 1) and down to (2, 0), so both midpoints give
  // 0.5. The middle key arrives with slope 1 and leaves with slope -1.
  const AnimationCurve c({Keyframe{0.0f, 0.0f, 0.0f, 1.0f}, Keyframe{1.0f, 1.0f, 1.0f, -1.0f},
                          Keyframe{2.0f, 0.0f, -1.0f, 0.0f}});
  EXPECT_NEAR(c.Evaluate(1.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(c.Evaluate(1.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurveEvaluate, IsClampedOutsideTheKeys) {
  const AnimationCurve c = AnimationCurve::Linear(1.0f, 3.0f, 2.0f, 5.0f);
  EXPECT_EQ(c.Evaluate(-10.0f), 3.0f);
  EXPECT_EQ(c.Evaluate(1.0f), 3.0f);
  EXPECT_EQ(c.Evaluate(2.0f), 5.0f);
  EXPECT_EQ(c.Evaluate(99.0f), 5.0f);
}

TEST(AnimationCurveEvaluate, InfiniteTangentHoldsTheLeftValue) {
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite out-tangent turns the segment into a step: the value stays 1 right up to the next
  // key and becomes 4 exactly at time 1.
  const AnimationCurve c({Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 4.0f, 0.0f, 0.0f}});
  EXPECT_EQ(c.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(c.Evaluate(0.999f), 1.0f);
  EXPECT_EQ(c.Evaluate(1.0f), 4.0f);
}

TEST(AnimationCurveEvaluate, EmptyAndSingleKeyCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  const AnimationCurve one({Keyframe{0.3f, 7.0f, 0.0f, 0.0f}});
  EXPECT_EQ(one.Evaluate(-1.0f), 7.0f);
  EXPECT_EQ(one.Evaluate(5.0f), 7.0f);
}

TEST(AnimationCurveKeys, StayOrderedAndReplaceAtTheSameTime) {
  // The keys are passed in descending time to show that the constructor orders them. The second
  // AddKey below hits the existing key at time 2 and replaces its value 2 with 5, so the length is
  // 3 and not 4.
  AnimationCurve c({Keyframe{2.0f, 2.0f, 0.0f, 0.0f}, Keyframe{0.0f, 0.0f, 0.0f, 0.0f}});
  c.AddKey(Keyframe{1.0f, 1.0f, 0.0f, 0.0f});
  c.AddKey(Keyframe{2.0f, 5.0f, 0.0f, 0.0f});
  // A fatal check, because the lines below index three keys.
  ASSERT_EQ(c.Length(), 3);
  EXPECT_EQ(c.Keys()[0].time, 0.0f);
  EXPECT_EQ(c.Keys()[1].time, 1.0f);
  EXPECT_EQ(c.Keys()[2].time, 2.0f);
  EXPECT_EQ(c.Keys()[2].value, 5.0f);
  EXPECT_EQ(c.Evaluate(3.0f), 5.0f);
}

}  // namespace
